/*
 * Checks the command map of CCmdTarget. Commands mapped singly or by range run when OnCmdMsg gets
 * a null CCmdUI and report true. With a CCmdUI, OnCmdMsg runs the update handler, or leaves the
 * command enabled when it has none. An id with no entry returns false, and a derived class that
 * maps the same id replaces the base entry.
 */
#include "platform/mfc/CmdTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Target : public CCmdTarget {
public:
    Target() {
        MapCommand(100, [this] { ran.push_back(100); });
        // The range is inclusive, 200 to 202, and the handler receives the id that was sent.
        MapCommandRange(200, 202, [this](UINT id) { ran.push_back(id); });
        MapUpdateCommandUI(100, [](CCmdUI* ui) {
            ui->Enable(FALSE);
            ui->SetCheck(1);
        });
    }
    std::vector<UINT> ran;
};

class Derived : public Target {
public:
    Derived() {
        // This runs after Target's constructor has mapped 100, so this second mapping is the one
        // that must win.
        MapCommand(100, [this] { ran.push_back(999); });
    }
};

}  // namespace

TEST(CmdTarget, RunsHandlersAndUpdatesAndDeclinesUnknownIds) {
    Target target;
    EXPECT_TRUE(target.OnCmdMsg(100, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(201, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(300, nullptr));
    EXPECT_EQ(target.ran, (std::vector<UINT>{100, 201}));

    CCmdUI updated(100);
    ASSERT_TRUE(target.OnCmdMsg(100, &updated));
    EXPECT_FALSE(updated.IsEnabled());
    EXPECT_EQ(updated.GetCheck(), 1);

    // A command without an update handler is enabled; an unknown one is left to others.
    CCmdUI plain(202);
    EXPECT_TRUE(target.OnCmdMsg(202, &plain));
    EXPECT_TRUE(plain.IsEnabled());
    CCmdUI unknown(300);
    EXPECT_FALSE(target.OnCmdMsg(300, &unknown));
    // A CCmdUI for an id no one handles is expected to stay disabled.
    EXPECT_FALSE(unknown.IsEnabled());
}

TEST(CmdTarget, DerivedEntryReplacesTheBaseOne) {
    Derived target;
    target.OnCmdMsg(100, nullptr);
    EXPECT_EQ(target.ran, (std::vector<UINT>{999}));
}

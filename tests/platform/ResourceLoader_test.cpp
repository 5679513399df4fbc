/*
 * Tests ResourceLoader::ParseDialog, which takes a JSON list of dialog templates and returns the
 * one with the requested id, or nothing along with an error text. The first test checks the
 * dialog's style, size, font and controls; the second checks that each kind of broken table is
 * refused with an error naming the problem.
 */
#include "platform/mfc/ResourceLoader.h"

#include "platform/mfc/WindowDefs.h"

#include <gtest/gtest.h>

TEST(ResourceLoader, ReadsADialogWithItsControls) {
    const QByteArray table = R"([
        {"id": 7, "style": "WS_CHILD", "rect": [0, 0, 10, 10], "controls": []},
        {"id": 130, "style": "WS_CHILD | DS_SETFONT", "rect": [0, 0, 234, 20], "font": ["MS Sans Serif", 8],
         "controls": [{"id": 32896, "class": "msctls_updown32", "text": "Spin1", "rect": [9, 3, 33, 14],
                       "style": "WS_CHILD | WS_VISIBLE | UDS_HORZ | UDS_WRAP"}]}
    ])";
    QString error;
    // Only the entry with id 130 is chosen; the entry with id 7 is ignored.
    const auto dialog = ResourceLoader::ParseDialog(table, 130, &error);
    ASSERT_TRUE(dialog) << error.toStdString();
    EXPECT_EQ(dialog->style, WS_CHILD | DS_SETFONT);
    EXPECT_EQ(dialog->size.cx, 234);
    EXPECT_EQ(dialog->size.cy, 20);
    EXPECT_EQ(dialog->fontName, "MS Sans Serif");
    EXPECT_EQ(dialog->fontSize, 8);
    ASSERT_EQ(dialog->controls.size(), 1u);
    const DialogControlTemplate& spin = dialog->controls[0];
    EXPECT_EQ(spin.id, 32896u);
    EXPECT_EQ(spin.className, "msctls_updown32");
    EXPECT_EQ(spin.text, "Spin1");
    EXPECT_EQ(spin.style, WS_CHILD | WS_VISIBLE | UDS_HORZ | UDS_WRAP);
    // A rect is read as [left, top, width, height], so right = 9 + 33 = 42 and bottom = 3 + 14 =
    // 17.
    EXPECT_EQ(spin.rect.left, 9);
    EXPECT_EQ(spin.rect.top, 3);
    EXPECT_EQ(spin.rect.right, 42);
    EXPECT_EQ(spin.rect.bottom, 17);
}

TEST(ResourceLoader, ADamagedTableGivesNoDialogAndSaysWhy) {
    struct Case {
        const char* table;
        const char* error;
    };
    // Each broken table is paired with a phrase the error must contain, matched without regard to
    // case.
    const Case cases[] = {
        {"[{\"id\": 5", "not valid"},
        {"{\"id\": 5}", "not a list"},
        {"[{\"id\": 6, \"style\": \"\", \"rect\": [0, 0, 1, 1]}]", "no dialog 5"},
        {"[{\"id\": 5, \"style\": \"WS_CHILD | WS_NONSENSE\", \"rect\": [0, 0, 1, 1]}]", "WS_NONSENSE"},
        {"[{\"id\": 5, \"style\": \"\", \"rect\": [0, 0, 1]}]", "four numbers"},
        {"[{\"id\": 5, \"style\": \"\", \"rect\": [0, 0, -1, 1.5]}]", "whole numbers"},
        {"[{\"id\": 5, \"style\": \"\", \"rect\": [0, 0, 1, 1], \"controls\": [{\"class\": \"button\"}]}]",
         "no id"},
        {"[{\"id\": 5, \"style\": \"\", \"rect\": [0, 0, 1, 1], \"controls\": [{\"id\": 3, \"style\": \"\"}]}]",
         "no class"},
    };
    for (const Case& c : cases) {
        QString error;
        // A refused table returns an empty result, so the test checks it as false.
        EXPECT_FALSE(ResourceLoader::ParseDialog(c.table, 5, &error)) << c.table;
        EXPECT_TRUE(error.contains(c.error, Qt::CaseInsensitive)) << c.table << ": " << error.toStdString();
    }
}

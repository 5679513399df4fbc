/*
 * Tests two remote-mode decisions against tables of cases. DecideRemoteAction closes a remote
 * holder that is enabled when the count shows at most one client, and leaves remote mode when the
 * holder is disabled with one client. In every other case it stays, including a failed count and a
 * holder that is not remote. IsRemoteCommandLine accepts only a single argument equal to remote,
 * in any letter case.
 */
#include "holder/RemoteClose.h"
#include "holder/SwatchPickerApp.h"

#include <gtest/gtest.h>

#include <utility>

TEST(RemoteClose, ClosesOnlyWhenAloneByARealCount) {
    struct Case {
        bool remote;
        std::optional<DWORD> clients;
        bool enabled;
        RemoteAction action;
    };
    const Case cases[] = {
        {true, 1, true, RemoteAction::Close},
        {true, 0, true, RemoteAction::Close},
        {true, 2, true, RemoteAction::Stay},
        {true, 25, true, RemoteAction::Stay},
        // A modal window is open: remote mode ends instead, for good.
        {true, 1, false, RemoteAction::LeaveRemoteMode},
        {true, 2, false, RemoteAction::Stay},
        // The count failed: nobody can say the holder is alone.
        {true, std::nullopt, true, RemoteAction::Stay},
        {true, std::nullopt, false, RemoteAction::Stay},
        {false, 1, true, RemoteAction::Stay},
    };
    for (const Case& c : cases) {
        // A failed count prints as -1.
        EXPECT_EQ(DecideRemoteAction(c.remote, c.clients, c.enabled), c.action)
            << c.remote << " " << (c.clients ? static_cast<int>(*c.clients) : -1) << " " << c.enabled;
    }
}

TEST(RemoteClose, TheCommandLineIsRemoteOnlyAsTheOneWordInAnyCase) {
    const std::pair<QStringList, bool> cases[] = {
        {{"remote"}, true},   {{"REMOTE"}, true},          {{"Remote"}, true},
        {{}, false},          {{" remote"}, false},        {{"remote "}, false},
        {{"remoted"}, false}, {{"remote", "x"}, false},    {{"x", "remote"}, false},
    };
    for (const auto& [arguments, remote] : cases) {
        EXPECT_EQ(IsRemoteCommandLine(arguments), remote) << arguments.join(QLatin1Char('|')).toStdString();
    }
}

#include "platform/win/SpecialFolders.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

TEST(SpecialFolders, FollowTheDesktopsLocations) {
    TempEnvironment environment;
    environment.Set("XDG_DATA_DIRS", (environment.Root() / "shared").string() + ":/usr/share");
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::LocalAppData), environment.DataHome());
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::CommonAppData), environment.Root() / "shared");
    // Without a user-dirs file the documents folder lies in the home folder.
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::Documents), environment.Home() / "Documents");
}

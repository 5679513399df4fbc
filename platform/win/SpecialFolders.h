#pragma once
// The shell's special folders, taken from the desktop's standard locations.

#include <filesystem>

enum class SpecialFolder {
    Documents,      // the user's documents ($HOME/Documents or as XDG says)
    LocalAppData,   // the user's own data ($XDG_DATA_HOME, else ~/.local/share)
    CommonAppData,  // data shared by every user: the first of $XDG_DATA_DIRS
};

// The folder's path (not created); empty when the desktop names none.
std::filesystem::path GetSpecialFolderPath(SpecialFolder folder);

#pragma once
// The private folder where this user's running programs keep their locks and shared blocks:
// $QUILLON_RUNTIME_DIR, else $XDG_RUNTIME_DIR/Quillon, else /tmp/Quillon-<uid>.

#include <filesystem>
#include <string>

std::filesystem::path GetRuntimeFolderPath();

// Opens a file directly inside the runtime folder, creating the folder (mode 0700) when it is
// missing. The folder must be a real directory of this user that no one else may enter, and
// the file a regular file of this user; a symbolic link is never followed. New files get mode
// 0600 and no descriptor survives an exec. `flags` are open(2) flags such as O_RDWR | O_CREAT.
// Returns the descriptor, or -1 (the reason goes to the debugger output, and into *reason
// when given).
int OpenRuntimeFile(const std::string& name, int flags, std::string* reason = nullptr);

#pragma once
// The user's own folder for pictures, palettes and exports, and the copy of the installed
// sample pictures and palettes into it.

#include <filesystem>

// The Documents folder followed by "Corvane"; empty when the desktop names no Documents folder.
std::filesystem::path GetCorvaneDocumentsFolder();

// Copies the source tree into the destination folder; files already there are kept. Each
// file arrives whole or not at all, so programs copying at once give the same tree.
// Symbolic links are followed, but never back into a folder being copied; special files
// are skipped. -1 when either folder does not exist or some file or folder could not be
// copied (the rest is still copied), otherwise 0.
int CopyFolderTree(const std::filesystem::path& destination, const std::filesystem::path& source);

// Copies the installed sample tree into GetCorvaneDocumentsFolder() when the installation's
// data version is newer than the one this user last received, creates its "WebGL" folder,
// and records the version. 0 when nothing needed copying or the copy succeeded; -1 when
// the installed data is not registered or the copy failed, in which case the version is
// not recorded, so that the next start tries again.
int InstallSampleData();

// The same without the "WebGL" folder, for the programs that export nothing.
int InstallSampleDataWithoutWebGL();

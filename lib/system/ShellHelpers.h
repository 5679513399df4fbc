#pragma once
// Files and folders handled the way the desktop's shell handles them for a program: silently,
// without asking, and answering only whether the whole operation succeeded. Paths have no
// length limit. Nothing here follows a symbolic link: a link is copied, renamed or deleted
// as the link it is.

#include <QString>

#include <filesystem>

// Copies a file or a whole folder. When the destination is an existing folder the source
// goes into it under its own name, otherwise it takes the destination's name. Existing files
// are replaced, except read-only ones. False when the source is missing, a folder would go
// into itself, or any part could not be copied (what was copied stays).
bool CopyPathWithShell(const std::filesystem::path& destination, const std::filesystem::path& source);

// Deletes a file, a link or a whole folder for good. False when nothing was there or some
// part could not be deleted.
bool DeletePathWithShell(const std::filesystem::path& path);

// Gives a file or folder a new name, which may be in another folder of the same disk.
// False when the old one is missing or something already has the new name.
bool RenamePathWithShell(const std::filesystem::path& newPath, const std::filesystem::path& oldPath);

// Creates a new, empty file of a name no other file has, in the user's temporary folder:
// up to three characters of the prefix, then six random ones, then ".tmp". The file's path
// goes to out; an empty path when no file could be made or the prefix holds a "/".
void MakeTempFileName(const QString& prefix, std::filesystem::path& out);

// The handle of a lock file: an open file descriptor, or one of these two.
using LockFileHandle = int;
inline constexpr LockFileHandle kInvalidLockFile = -1;  // the lock could not be taken; the reason in *error
inline constexpr LockFileHandle kNoLockFile = -2;       // the file is read-only: nobody may change it

// Marks the file at path as being worked on with a lock file beside it: the same name with
// ".lock_quorbine" in place of its extension. *error is 0 on success, ERROR_FILE_NOT_FOUND
// when the file is missing, ERROR_SHARING_VIOLATION while another holder has the lock, or
// the system's reason the lock file could not be made.
LockFileHandle CreateLockFile(const std::filesystem::path& path, int* error);
// Closes the lock and deletes the lock file: 0 when done or when there was no lock (a
// read-only file), -1 for a failed lock or when the lock file could not be deleted.
int CloseLockFile(LockFileHandle lock, const std::filesystem::path& path);
// The lock file's name for a file.
std::filesystem::path LockFileNameOf(const std::filesystem::path& path);

// Deletes a folder that holds nothing but at most two PNG files (names ending in ".png" in
// any case). A sub-folder, any other file or a symbolic link keeps the folder and all in it,
// and so does a folder that is itself a link. True only when the folder is gone.
bool RemovePngFolder(const std::filesystem::path& folder);

#pragma once
// Readers take regular files only.

#include <QString>

#include <filesystem>

// True for a regular file, and for a path that cannot be looked at (its opener then says
// why). A named pipe, socket or device is refused before it is opened, as opening one waits
// for a writer or never ends, and so is a folder; the reason in *error.
bool IsRegularFileToRead(const std::filesystem::path& path, QString* error);

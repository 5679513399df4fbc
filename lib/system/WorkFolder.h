#pragma once
// The folder a program last opened or saved a file in: its settings value "work_folder",
// where its open and save dialogs start.

#include <filesystem>
#include <optional>

// The stored folder; nothing when the value is missing.
std::optional<std::filesystem::path> ReadWorkFolder(const wchar_t* settingsKey);
// Where a file dialog starts: the stored folder when it exists, the documents folder when
// none is stored, and the dialog's own choice (empty) when the stored one has gone.
std::filesystem::path InitialDialogFolder(const wchar_t* settingsKey);
// The folder of a file just opened or saved becomes the work folder and the current directory.
void RememberWorkFolder(const wchar_t* settingsKey, const std::filesystem::path& file);

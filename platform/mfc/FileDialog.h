#pragma once
// The framework's open and save dialogs. What the dialog offers is one request; the dialog
// itself is a replaceable service, so that tests pick the answer and read what was offered.

#include "platform/mfc/WindowDefs.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

class QWidget;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct FileDialogFilter {
    QString name;     // "GIF files (*.gif)"
    QString pattern;  // "*.gif"
};

struct FileDialogRequest {
    bool open = true;
    // Asks for an existing folder instead of a file (the folder picker).
    bool folder = false;
    QWidget* owner = nullptr;
    std::vector<FileDialogFilter> filters;
    int filterIndex = 1;  // counted from 1
    QString defaultExt;   // without the dot
    std::filesystem::path initialFolder;  // empty: the dialog's own choice
    QString fileName;
    QString title;  // empty: the dialog's own ("Open", "Save As")
    DWORD flags = 0;
};

struct FileDialogAnswer {
    std::filesystem::path path;
    int filterIndex = 1;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) = 0;

    // The service in use: Qt's file dialog unless a test replaced it.
    static FileDialogService& Current();
    // Puts another service in place (not owned); null brings back the real one.
    static void Replace(FileDialogService* service);
};

class QtFileDialogService : public FileDialogService {
public:
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override;
};

class CWnd;

class CFileDialog {
public:
    // The filter is the framework's list: "name|pattern|name|pattern||".
    CFileDialog(BOOL openFileDialog, const QString& defaultExt = {}, const QString& fileName = {}, DWORD flags = 0,
                const QString& filter = {}, CWnd* parent = nullptr);

    // IDOK when a file was chosen, IDCANCEL otherwise. A save dialog's name without an
    // extension takes that of the chosen filter (or the default one).
    int DoModal();
    const std::filesystem::path& GetPathName() const { return m_path; }

    // Set before DoModal; the filter index is the chosen one afterwards.
    struct {
        std::filesystem::path initialDir;
        QString lpstrTitle;
        DWORD nFilterIndex = 1;
        DWORD Flags = 0;
    } m_ofn;

private:
    FileDialogRequest m_request;
    std::filesystem::path m_path;
};

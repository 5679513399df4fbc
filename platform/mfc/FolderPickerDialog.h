#pragma once
// The framework's folder picker: the user chooses an existing folder. It goes through the
// file-dialog service, so that tests answer it as they answer the file dialogs.

#include "platform/mfc/FileDialog.h"

class CFolderPickerDialog {
public:
    // The picker starts in the folder (empty: its own choice).
    explicit CFolderPickerDialog(const std::filesystem::path& folder = {}, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK when a folder was chosen, IDCANCEL otherwise.
    int DoModal();
    const std::filesystem::path& GetPathName() const { return m_path; }

    // Set before DoModal.
    struct {
        QString lpstrTitle;
        DWORD Flags = 0;
    } m_ofn;

private:
    FileDialogRequest m_request;
    std::filesystem::path m_path;
};

/*
 * Builds a folder request when DoModal runs, so a title or flags set in m_ofn after construction
 * still count, and keeps the chosen path only when the answer holds one.
 */
#include "platform/mfc/FolderPickerDialog.h"

#include "platform/mfc/Wnd.h"

CFolderPickerDialog::CFolderPickerDialog(const std::filesystem::path& folder, DWORD flags, CWnd* parent) {
    m_request.folder = true;
    m_request.owner = parent ? parent->GetWidget() : nullptr;
    m_request.initialFolder = folder;
    m_ofn.Flags = flags;
}

int CFolderPickerDialog::DoModal() {
    m_request.title = m_ofn.lpstrTitle;
    m_request.flags = m_ofn.Flags;
    const std::optional<FileDialogAnswer> answer = FileDialogService::Current().Run(m_request);
    if (!answer || answer->path.empty()) return IDCANCEL;
    m_path = answer->path;
    return IDOK;
}

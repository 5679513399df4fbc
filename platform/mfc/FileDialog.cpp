/*
 * Turns CFileDialog calls into a FileDialogRequest and runs it through FileDialogService::Current,
 * which is Qt's dialog unless Replace installed another service. QtFileDialogService builds a
 * QFileDialog from the request, sizes it, runs it with ExecModal, saves its size, and maps the
 * chosen filter back to an index counted from 1. DoModal copies m_ofn into the request only just
 * before running, so settings made after construction still count, and it writes the chosen filter
 * index back. The path's extension is completed in DoModal, so an answer from any service gets it.
 */
#include "platform/mfc/FileDialog.h"

#include "platform/mfc/AppHelp.h"
#include "platform/mfc/ExecModal.h"
#include "platform/mfc/FileDialogSize.h"
#include "platform/mfc/Wnd.h"

#include <QFileDialog>
#include <QShortcut>
#include <QStringList>

namespace {

// Not owned; null means the Qt service.
FileDialogService* replacement = nullptr;

std::vector<FileDialogFilter> ParseFilter(const QString& filter) {
    std::vector<FileDialogFilter> filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // "Text (*.txt)|*.txt|All|*.*||" splits into six parts. The pairs at 0 and 2 are taken, and
    // the empty part at 4 stops the loop. A name without a pattern after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        filters.push_back({parts[i], parts[i + 1]});
    }
    return filters;
}

// The extension a pattern such as "*.gif" stands for; empty for "*.*" and lists.
QString PatternExtension(const QString& pattern) {
    // "*.gif" gives "gif". "*.gif;*.png" and "*.*" (which leaves "*") both give empty.
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.contains(QLatin1Char(';'))) return {};
    const QString extension = pattern.mid(2);
    return extension.contains(QLatin1Char('*')) ? QString() : extension;
}

QString QtFilter(const FileDialogFilter& filter) {
    // Qt reads the patterns from the parentheses of the name.
    if (filter.name.contains(QLatin1Char('('))) return filter.name;
    // The name "Text" with the pattern "*.txt" becomes "Text (*.txt)".
    return QStringLiteral("%1 (%2)").arg(filter.name, filter.pattern);
}

}  // namespace

FileDialogService& FileDialogService::Current() {
    // A function-local static, built on the first call.
    static QtFileDialogService real;
    return replacement ? *replacement : real;
}

void FileDialogService::Replace(FileDialogService* service) { replacement = service; }

std::optional<FileDialogAnswer> QtFileDialogService::Run(const FileDialogRequest& request) {
    QFileDialog dialog(request.owner);
    // F1 asks for the application's help, as in the framework's own dialogs.
    const QShortcut help(QKeySequence(Qt::Key_F1), &dialog, RunAppHelp);
    // True when the user chose a file.
    const auto answered = [&dialog] {
        // Sized before running and remembered after, so a cancelled dialog's size is kept too.
        SizeFileDialog(dialog);
        const int result = ExecModal(dialog);
        RememberFileDialogSize(dialog);
        // An accepted dialog with no selected file counts as cancelled.
        return result == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    };
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(request.initialFolder.string()));
        if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
        if (!answered()) return std::nullopt;
        return FileDialogAnswer{dialog.selectedFiles().first().toStdString(), 1};
    }
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told otherwise, so the prompt stays only when
    // OFN_OVERWRITEPROMPT is set.
    if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileDialogFilter& filter : request.filters) filters << QtFilter(filter);
    dialog.setNameFilters(filters);
    // filterIndex 1 selects filters[0]. An index out of range leaves Qt's own choice.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    if (!request.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(request.initialFolder.string()));
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    // A name typed without an extension takes the chosen filter's.
    const auto suffixFor = [&](const QString& chosen) {
        // filters was built from request.filters in the same order, so a position in one is valid
        // in the other. Choosing "GIF files (*.gif)" sets "gif", while "All (*.*)" falls back to
        // defaultExt.
        const qsizetype at = filters.indexOf(chosen);
        const QString extension = at >= 0 ? PatternExtension(request.filters[at].pattern) : QString();
        dialog.setDefaultSuffix(extension.isEmpty() ? request.defaultExt : extension);
    };
    // filterSelected fires only on a change, so the filter selected at the start is set up here.
    suffixFor(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
    if (!answered()) return std::nullopt;
    return FileDialogAnswer{dialog.selectedFiles().first().toStdString(),
                            static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

CFileDialog::CFileDialog(BOOL openFileDialog, const QString& defaultExt, const QString& fileName, DWORD flags,
                         const QString& filter, CWnd* parent) {
    m_request.open = openFileDialog != FALSE;
    m_request.owner = parent ? parent->GetWidget() : nullptr;
    m_request.filters = ParseFilter(filter);
    m_request.defaultExt = defaultExt;
    m_request.fileName = fileName;
    m_ofn.Flags = flags;
}

int CFileDialog::DoModal() {
    m_request.initialFolder = m_ofn.initialDir;
    m_request.title = m_ofn.lpstrTitle;
    m_request.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    m_request.flags = m_ofn.Flags;
    const std::optional<FileDialogAnswer> answer = FileDialogService::Current().Run(m_request);
    // An answer with an empty path is taken as cancelled.
    if (!answer || answer->path.empty()) return IDCANCEL;
    m_path = answer->path;
    m_ofn.nFilterIndex = static_cast<DWORD>(answer->filterIndex);
    // If "pic" is saved with filter 1 being "*.gif", the path becomes "pic.gif". With no usable
    // pattern, defaultExt is used, and with neither, the name stays as typed.
    if (!m_request.open && !m_path.has_extension()) {
        const int index = answer->filterIndex - 1;
        QString extension;
        if (index >= 0 && index < static_cast<int>(m_request.filters.size())) {
            extension = PatternExtension(m_request.filters[static_cast<std::size_t>(index)].pattern);
        }
        if (extension.isEmpty()) extension = m_request.defaultExt;
        if (!extension.isEmpty()) m_path.replace_extension(extension.toStdString());
    }
    return IDOK;
}

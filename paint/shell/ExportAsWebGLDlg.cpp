/*
 * Collects the options of the HTML/WebGL export and runs it. OnOK checks the title, the period and
 * both folder names in order, and keeps the dialog open on the first failure. It then creates the
 * child folder or confirms reuse of an existing one, and stores the parent folder for next time.
 * ExportAnimationAsWebGL first checks the installation's reference folder and fills the dialog's
 * members before DoModal. After OK it exports a copy of the picture carrying the shown palette.
 * m_bCreatedOutputFolder, set by OnOK, decides whether a failed export removes the folder.
 */
#include "paint/shell/ExportAsWebGLDlg.h"

#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellHelp.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/FolderPickerDialog.h"
#include "platform/mfc/MessageBox.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Room for any folder the file system allows.
constexpr std::size_t kFolderChars = 4096;
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
const QString kInvalidCharacter = QStringLiteral("Invalid character in folder name.");
// A child folder's name is one name: no separator, and none of the characters that break
// the folder's address when it is served or its copy on other file systems.
const QString kForbiddenInChild = QStringLiteral("/\\<>:\"|?*");

QString ProgramTitle() { return QString::fromWCharArray(GetShellConstants().title); }

// Only the space character is trimmed, at both ends.
QString TrimSpaces(const QString& text) {
    // Only the space character is trimmed, so "  demo  " becomes "demo" while tabs stay.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// The child folder inside the parent, ending with a separator.
QString OutputFolderOf(const QString& parent, const QString& child) {
    // Only a forward slash counts as an existing end. For example, "C:/Web" with "demo" and
    // "C:/Web/" with "demo" both give "C:/Web/demo/".
    QString folder = parent;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    folder += child;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

fs::path ToPath(const QString& text) { return fs::path(text.toStdString()); }

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The parent folder stored last, else the documents folder's "WebGL".
QString InitialParentFolder() {
    // The registry size argument is in bytes, not characters.
    std::vector<wchar_t> stored(kFolderChars);
    if (RegReadString(HKEY_CURRENT_USER, ShellSettingsKey(), L"WebGL_parent_folder", stored.data(),
                      static_cast<DWORD>(stored.size() * sizeof(wchar_t))) == ERROR_SUCCESS) {
        return QString::fromWCharArray(stored.data());
    }
    const fs::path documents = GetCorvaneDocumentsFolder();
    // With no documents folder the parent field starts empty.
    return documents.empty() ? QString() : QString::fromStdString((documents / "WebGL").string());
}

// The installation's folder of page templates and scripts; nothing when it names none.
// Every program on the shell finds it under Corvane Paint's key, where the installation puts it.
std::optional<fs::path> ReadReferenceFolder() {
    std::vector<wchar_t> folder(kFolderChars);
    // The value is read from the machine-wide key; a value that is present but empty counts as no
    // folder.
    if (RegReadString(HKEY_LOCAL_MACHINE, kCorvanePaintConstants.settingsKey, L"corvane_pal_anim_ref_folder",
                      folder.data(), static_cast<DWORD>(folder.size() * sizeof(wchar_t))) != ERROR_SUCCESS ||
        folder[0] == 0) {
        return std::nullopt;
    }
    return ToPath(QString::fromWCharArray(folder.data()));
}

}  // namespace

CExportAsWebGLDlg::CExportAsWebGLDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    // Either folder edit refreshes the preview of the page's path.
    MapControl(EN_CHANGE, kChildEdit, [this] { OnChangeFolderName(); });
    MapControl(EN_CHANGE, kParentEdit, [this] { OnChangeFolderName(); });
    MapCommand(kBrowseButton, [this] { OnBrowse(); });
    MapCommand(IDHELP, [this] { OnHelp(); });
}

CEdit* CExportAsWebGLDlg::Edit(UINT id) const { return dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id))); }

QString CExportAsWebGLDlg::Text(UINT id) const {
    const CWnd* item = GetDlgItem(static_cast<int>(id));
    return item ? item->GetWindowText() : QString();
}

BOOL CExportAsWebGLDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetHelpContext(kHelpContext);
    // Reset on every showing; only OnOK sets it after a folder is really made.
    m_bCreatedOutputFolder = false;

    const struct {
        UINT id;
        UINT limit;
    } limits[] = {{kTitleEdit, 100}, {kCaptionEdit, 100}, {kPeriodEdit, 3},
                  // A parent folder may be as long as the file system allows.
                  {kParentEdit, 0},  {kChildEdit, 50}};
    for (const auto& [id, limit] : limits) {
        if (CEdit* edit = Edit(id)) edit->SetLimitText(limit);
    }
    SetDlgItemText(kTitleEdit, {});
    SetDlgItemText(kCaptionEdit, {});

    if (auto* directions = dynamic_cast<CComboBox*>(GetDlgItem(kDirectionList))) {
        directions->ResetContent();
        directions->AddString(QStringLiteral("Forward"));
        directions->AddString(QStringLiteral("Backward"));
        // The selections come from the members the caller set before DoModal.
        directions->SetCurSel(m_nRotationDirection);
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(kSizeList))) {
        sizes->ResetContent();
        sizes->AddString(QStringLiteral("Fit to Page Width"));
        sizes->AddString(QStringLiteral("100% Zoom ( %1 pixels wide )").arg(m_nImageWidth));
        sizes->SetCurSel(m_nImageSizeMode);
    }
    SetDlgItemText(kPeriodEdit, QString::number(m_nFramePeriodMs));
    SetDlgItemText(kParentEdit, InitialParentFolder());
    return TRUE;
}

void CExportAsWebGLDlg::OnChangeFolderName() {
    const QString parent = TrimSpaces(Text(kParentEdit));
    const QString child = TrimSpaces(Text(kChildEdit));
    // The preview uses the trimmed names, as OnOK does, and is empty while either name is.
    SetDlgItemText(kPreviewEdit, parent.isEmpty() || child.isEmpty()
                                     ? QString()
                                     : OutputFolderOf(parent, child) + QStringLiteral("index.html"));
}

void CExportAsWebGLDlg::OnBrowse() {
    fs::path start = ToPath(TrimSpaces(Text(kParentEdit)));
    std::error_code error;
    // A parent that is empty or doesn't exist starts the picker at the home folder.
    if (start.empty() || !fs::exists(start, error)) start = ToPath(QDir::homePath());
    CFolderPickerDialog picker(start, OFN_EXPLORER | OFN_ENABLESIZING, this);
    picker.m_ofn.lpstrTitle = QStringLiteral("Select Parent Output Folder");
    if (picker.DoModal() == IDOK) SetDlgItemText(kParentEdit, QString::fromStdString(picker.GetPathName().string()));
}

void CExportAsWebGLDlg::OnHelp() { ShowHelpContext(kHelpContext); }

void CExportAsWebGLDlg::Beep(UINT id) {
    if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->SetFocus();
    MessageBeep(kSimpleBeep);
}

void CExportAsWebGLDlg::Warn(UINT id, const QString& message, int caret) {
    MessageBox(message, ProgramTitle(), MB_ICONWARNING);
    CEdit* edit = Edit(id);
    if (!edit) return;
    edit->SetFocus();
    if (caret >= 0) edit->SetSel(caret, caret);
}

void CExportAsWebGLDlg::OnOK() {
    const QString title = Text(kTitleEdit);
    if (title.isEmpty()) return Beep(kTitleEdit);
    m_strHtmlTitle = title;

    // Each check below returns without EndDialog, so the user can correct that field.
    m_nFramePeriodMs = static_cast<int>(GetDlgItemInt(kPeriodEdit));
    if (m_nFramePeriodMs < kMinPeriodMs || m_nFramePeriodMs > kMaxPeriodMs) {
        return Warn(kPeriodEdit, QStringLiteral("Period must be in the range %1 to %2 milliseconds.")
                                     .arg(kMinPeriodMs)
                                     .arg(kMaxPeriodMs));
    }

    // Any absolute path of an existing folder is a parent.
    const QString parentText = Text(kParentEdit);
    const QString parent = TrimSpaces(parentText);
    if (parent.isEmpty()) return Beep(kParentEdit);
    // The search runs on the untrimmed text so that the caret index matches what the edit shows.
    if (const qsizetype at = parentText.indexOf(QChar::Null); at >= 0) {
        return Warn(kParentEdit, kInvalidCharacter, static_cast<int>(at));
    }
    // A relative path is refused even when it names a folder relative to the working folder.
    if (!ToPath(parent).is_absolute() || !IsFolder(ToPath(parent))) {
        return Warn(kParentEdit, QStringLiteral("Parent output folder must exist."));
    }

    const QString childText = Text(kChildEdit);
    const QString child = TrimSpaces(childText);
    if (child.isEmpty()) return Beep(kChildEdit);
    // Every character is checked on the untrimmed text, so the caret lands on the offending one.
    for (qsizetype i = 0; i < childText.size(); ++i) {
        if (childText[i].isNull() || kForbiddenInChild.contains(childText[i])) {
            return Warn(kChildEdit, kInvalidCharacter, static_cast<int>(i));
        }
    }
    // "." or ".." would name the parent itself or its parent, not a new child; the caret goes to
    // the first dot.
    if (child == QStringLiteral(".") || child == QStringLiteral("..")) {
        return Warn(kChildEdit, kInvalidCharacter, static_cast<int>(childText.indexOf(QLatin1Char('.'))));
    }

    m_strOutputFolder = ToPath(OutputFolderOf(parent, child));
    m_bCreatedOutputFolder = false;
    std::error_code error;
    // An existing folder stays marked as not created, so a failed export never deletes it.
    // Answering No keeps the dialog open on the child name.
    if (fs::is_directory(m_strOutputFolder, error)) {
        const QString question = QStringLiteral(
            "The child output folder already exists. This means that the new output may overwrite existing data. "
            "Are you sure that you want to do this?");
        if (MessageBox(question, ProgramTitle(), MB_ICONQUESTION | MB_YESNO) != IDYES) {
            if (CWnd* item = GetDlgItem(kChildEdit)) item->SetFocus();
            return;
        }
    } else if (!fs::create_directory(m_strOutputFolder, error) || error) {
        return Warn(kChildEdit, QStringLiteral("Cannot create new child output folder. Please select another "
                                               "location or folder name."));
    } else {
        m_bCreatedOutputFolder = true;
    }

    m_strCaption = Text(kCaptionEdit);
    if (const auto* directions = dynamic_cast<const CComboBox*>(GetDlgItem(kDirectionList))) {
        // With no selection (-1) the first item, Forward or Fit to Page Width, is taken.
        m_nRotationDirection = std::max(directions->GetCurSel(), 0);
    }
    if (const auto* sizes = dynamic_cast<const CComboBox*>(GetDlgItem(kSizeList))) {
        m_nImageSizeMode = std::max(sizes->GetCurSel(), 0);
    }
    // Stored only after every check has passed, and in trimmed form.
    RegWriteString(HKEY_CURRENT_USER, ShellSettingsKey(), L"WebGL_parent_folder", parent.toStdWString().c_str());
    EndDialog(IDOK);
}

void ExportAnimationAsWebGL(CCorvane_paintDoc* document, int rotationStep, UINT framePeriodMs) {
    if (!document || !document->m_pImage) return;
    // Checked before the dialog makes any folder.
    const std::optional<fs::path> reference = ReadReferenceFolder();
    std::error_code error;
    if (!reference || !IsFolder(*reference) || fs::is_empty(*reference, error)) {
        AfxMessageBox(reference ? QStringLiteral("The HTML/WebGL export cannot run: its page templates are missing "
                                                 "from %1.")
                                      .arg(QString::fromStdString(reference->string()))
                                : QStringLiteral("The HTML/WebGL export cannot run: the installation names no folder "
                                                 "of page templates."),
                      MB_ICONWARNING);
        return;
    }

    CExportAsWebGLDlg dialog;
    dialog.m_nImageWidth = document->m_pImage->GetSize().cx;
    // A positive rotation step selects Backward; zero or a negative step selects Forward, the
    // page's +1 direction.
    dialog.m_nRotationDirection = rotationStep > 0 ? 1 : 0;
    dialog.m_nFramePeriodMs = static_cast<int>(framePeriodMs);
    const INT_PTR answer = dialog.DoModal();
    // Once the dialog closes, the help context goes back to the main window's.
    SetHelpContext(kMainHelpContext);
    if (answer != IDOK) return;

    LOGPALETTE palette{};
    document->GetDocPalette(&palette);
    const PALETTEENTRY& entry0 = palette.palPalEntry[0];
    // The page background is palette entry 0, passed blue first as ExportWebGL expects. For
    // example, red 10, green 20, blue 30 becomes {30, 20, 10}.
    const BYTE background[3] = {entry0.peBlue, entry0.peGreen, entry0.peRed};
    // The copy takes the palette as currently shown, with any rotation, and the document's own
    // picture is left untouched.
    const std::unique_ptr<CDib> picture = document->m_pImage->Clone();
    const int result =
        picture && picture->SetPalette(&palette) == 0
            ? CCorvane_paintDoc::ExportWebGL(dialog.m_strHtmlTitle, dialog.m_strCaption, dialog.m_nRotationDirection,
                                             dialog.m_nImageSizeMode == 0 ? 1 : 0, dialog.m_nFramePeriodMs,
                                             background, picture.get(), *reference, dialog.m_strOutputFolder)
            : -1;
    if (result == 0) return;
    // Only a folder that this dialog created is removed, with everything written into it. A reused
    // folder keeps whatever files were already written.
    if (dialog.m_bCreatedOutputFolder) fs::remove_all(dialog.m_strOutputFolder, error);
    AfxMessageBox(QStringLiteral("Export failed to write output files!"), MB_ICONWARNING);
}

// The palette holder's file commands: Load Palette publishes the palette of a picture file
// to the exchange, Save Palette As writes the exchange's palette as a palette strip GIF.
// Both start in the folder of the last palette file.
#include "holder/HolderSettings.h"
#include "holder/PaletteFile.h"
#include "holder/SwatchPickerApp.h"
#include "holder/SwatchPickerDlg.h"
#include "lib/image/ImageFiles.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"

#include <string>

namespace {

const QString kErrorCaption = QStringLiteral("Swatch Picker Error");

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

void ShowError(const QString& text) { MessageBoxW(nullptr, text, kErrorCaption, MB_OK | MB_ICONERROR); }

// Without the exchange there is no shared palette to load into or to save.
bool CheckConnected(const CSwatchPickerApp* app) {
    if (app && app->m_pShare) return true;
    ShowError(QStringLiteral("Swatch Picker could not join the shared palette of the running programs, so it "
                             "cannot load or save palettes."));
    return false;
}

// The folder of the last palette file, else the sample palettes in the documents folder.
std::filesystem::path PaletteFolder() {
    // Room for any path the system allows; a longer value fails to read rather than being cut.
    wchar_t folder[4096];
    if (RegReadString(HKEY_CURRENT_USER, kHolderSettingsKey, L"palette_folder", folder, sizeof(folder)) ==
            ERROR_SUCCESS &&
        folder[0] != 0) {
        return QString::fromWCharArray(folder).toStdString();
    }
    const std::filesystem::path documents = GetCorvaneDocumentsFolder();
    return documents.empty() ? documents : documents / "palettes";
}

// The file's folder, ending with its separator.
void RememberPaletteFolder(const std::filesystem::path& file) {
    const std::wstring folder = (file.parent_path() / "").wstring();
    RegWriteString(HKEY_CURRENT_USER, kHolderSettingsKey, L"palette_folder", folder.c_str());
}

}  // namespace

void CSwatchPickerDlg::OnLoadPalette() {
    CSwatchPickerApp* app = GetSwatchPickerApp();
    if (!CheckConnected(app)) return;
    CFileDialog dialog(TRUE, QStringLiteral("gif"), {}, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("Palette (*.gif)|*.gif|All Files (*.*)|*.*||"), this);
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.initialDir = PaletteFolder();
    dialog.m_ofn.lpstrTitle = QStringLiteral("Load Palette");
    if (dialog.DoModal() != IDOK) return;
    const std::filesystem::path path = dialog.GetPathName();

    LOGPALETTE palette{};
    if (!ReadPaletteFile(path, &palette)) {
        ShowError(WithImageFileReason(QStringLiteral("Cannot extract palette from file %1.").arg(PathText(path))));
        return;
    }
    DWORD counter = 0;
    if (!app->m_pShare->WritePalette(&palette, &counter, 0, kMaxPaletteEntries)) {
        ShowError(QStringLiteral("The palette of %1 could not be given to the running programs: the shared "
                                 "palette did not answer.")
                      .arg(PathText(path)));
        return;
    }
    app->PollSharedPalette();
    ShowSharedPalette();
    RememberPaletteFolder(path);
}

void CSwatchPickerDlg::OnSavePaletteAs() {
    CSwatchPickerApp* app = GetSwatchPickerApp();
    if (!CheckConnected(app)) return;
    // The palette saved is the one shared when the command starts.
    LOGPALETTE palette{};
    DWORD counter = 0;
    if (!app->m_pShare->ReadPalette(&palette, &counter, nullptr)) {
        ShowError(QStringLiteral("The shared palette did not answer, so there is no palette to save."));
        return;
    }
    CFileDialog dialog(FALSE, QStringLiteral("gif"), {},
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("Palette (*.gif)|*.gif||"), this);
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.initialDir = PaletteFolder();
    dialog.m_ofn.lpstrTitle = QStringLiteral("Save Palette As");
    if (dialog.DoModal() != IDOK) return;
    const std::filesystem::path path = dialog.GetPathName();
    if (!SavePaletteStripGif(path, &palette)) {
        ShowError(QStringLiteral("Cannot save the palette to file %1.").arg(PathText(path)));
        return;
    }
    RememberPaletteFolder(path);
}

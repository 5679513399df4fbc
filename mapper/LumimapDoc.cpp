/*
 * Lumimap's document. A new document takes the exchange's palette under the background colour.
 * Opening loads through LoadPicture and hands the picture to TakeOpenedPicture, whose returned
 * palette becomes OriginalPalette. The app sets a converted path after opening a non-GIF file;
 * while it is set, Save asks for a name when a file of that name exists. A successful open or save
 * clears it.
 */
#include "mapper/LumimapDoc.h"

#include "lib/image/DibFactory.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/PaletteHelpers.h"
#include "mapper/MapperDib8Bit.h"
#include "mapper/MappingFilterDlg.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/mfc/WinApp.h"

#include <optional>

namespace {

// Grey pictures are mapped onto 1..255: index 0 is the background entry.
constexpr BYTE kLowestGrey = 1;
constexpr BYTE kHighestGrey = 255;
constexpr LONG kGreyPelsPerMeter = 5906;

// A missing setting gives 0, which PutBackground turns into black.
DWORD BackgroundColor() { return ReadShellSetting(L"background_color").value_or(0); }

// Red is the lowest byte, then green, then blue; peFlags is left as it was.
void PutBackground(PALETTEENTRY& entry, DWORD background) {
    entry.peRed = static_cast<BYTE>(background);
    entry.peGreen = static_cast<BYTE>(background >> 8);
    entry.peBlue = static_cast<BYTE>(background >> 16);
}

}  // namespace

CLumimapDoc::CLumimapDoc() : OriginalPalette(m_basePalette) {
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapUpdateCommandUI(ID_FILE_SAVE, [this](CCmdUI* ui) { OnUpdateFileSave(ui); });
    MapUpdateCommandUI(ID_FILE_SAVE_AS, [this](CCmdUI* ui) { OnUpdateFileSave(ui); });
}

BOOL CLumimapDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_bConvertedPath = false;
    // Made once and kept for later File New commands.
    if (!m_pPalette) {
        m_pPalette = std::make_unique<CPalette>();
        m_pPalette->CreatePalette(&m_basePalette);
    }
    JoinExchange();
    LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
    // Without an exchange, or without a palette from it, the new document keeps its palette and
    // OriginalPalette stays as it was, yet the call still succeeds.
    if (!m_pShare || !m_pShare->ReadPalette(&palette, &m_nSeenChangeCount, nullptr)) return TRUE;
    PutBackground(palette.palPalEntry[0], BackgroundColor());
    SetDocPalette(&palette);
    if (ShellFrame* frame = Frame()) frame->SetRibbonPalette(&palette);
    OriginalPalette = palette;
    return TRUE;
}

std::unique_ptr<CDib8Bit> CLumimapDoc::LoadPicture(const std::filesystem::path& path, DWORD background,
                                                   bool* modified) {
    *modified = false;
    auto picture = std::make_unique<CMapperDib8Bit>();
    const int depth = LoadImageFileAsIndices(path, picture.get(), kLowestGrey, kHighestGrey, kGreyPelsPerMeter);
    if (depth == 8) return picture;
    if (depth != 24) return nullptr;
    LOGPALETTE grey = GreyRampPalette();
    grey.palPalEntry[0] = {0, 0, 0, 0};
    PutBackground(grey.palPalEntry[0], background);
    if (picture->SetPalette(&grey) != 0) return nullptr;
    *modified = true;
    return picture;
}

BOOL CLumimapDoc::OnOpenDocument(const std::filesystem::path& path) {
    // Held in an optional so the wait cursor is gone before the message box shows.
    std::optional<CWaitCursor> wait(std::in_place);
    bool modified = false;
    std::unique_ptr<CDib8Bit> picture = LoadPicture(path, BackgroundColor(), &modified);
    if (!picture) {
        wait.reset();
        AfxMessageBox(WithImageFileReason(QStringLiteral("We can only open image files.")), MB_ICONINFORMATION);
        return FALSE;
    }
    m_bConvertedPath = false;
    // The filter belongs to the old picture: it stores its values and goes before the
    // picture does, and the new picture's first filter starts afresh.
    if (g_pMappingFilterDlg) g_pMappingFilterDlg->SendMessage(WM_CLOSE);
    RestoreMappingFilterSettings = false;
    OriginalPalette = TakeOpenedPicture(std::move(picture), modified, path);
    if (ShellFrame* frame = Frame()) frame->HaltPaletteRotation();
    return TRUE;
}

BOOL CLumimapDoc::OnSaveDocument(const std::filesystem::path& path) {
    if (!CCorvane_paintDoc::OnSaveDocument(path)) return FALSE;
    // A save clears the converted flag, so later saves write to the path directly.
    m_bConvertedPath = false;
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
    return TRUE;
}

void CLumimapDoc::SetConvertedPathName(const std::filesystem::path& gifPath) {
    // FALSE leaves the converted name off the recent-file list.
    SetPathName(gifPath, FALSE);
    m_bConvertedPath = true;
}

BOOL CLumimapDoc::DoFileSave() {
    std::error_code error;
    // Never over an unrelated picture that merely shares the converted name.
    if (m_bConvertedPath && std::filesystem::exists(GetPathName(), error)) return OnFileSaveAs();
    return CCorvane_paintDoc::DoFileSave();
}

void CLumimapDoc::OnFileSave() {
    std::error_code error;
    if (m_bConvertedPath && std::filesystem::exists(GetPathName(), error)) {
        OnFileSaveAs();
        return;
    }
    CCorvane_paintDoc::OnFileSave();
}

void CLumimapDoc::OnUpdateFileSave(CCmdUI* ui) { ui->Enable(m_pImage != nullptr); }

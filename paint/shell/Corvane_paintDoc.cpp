/*
 * Keeps the picture: an 8-bit image, the palette it is drawn with, a link to a palette shared with
 * other programs, and a ring of undo snapshots. OnNewDocument and TakeOpenedPicture each build the
 * new image before dropping the old one. They then clear the views' pending corners, rebuild the
 * undo ring with one starting state and join the palette exchange. OnSaveDocument picks the format
 * from the extension and writes the document palette into the image first. Undo uses the ring
 * m_pUndo, the shown index m_nUndoPos and the tile marks m_changedTiles, which capture and restore
 * share.
 */
#include "paint/shell/Corvane_paintDoc.h"

#include "lib/image/ImageFiles.h"
#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/WorkFolder.h"
#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/ShellSettings.h"
#include "paint/shell/UndoSnapshot.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/mfc/WinApp.h"

#include <QString>

#include <algorithm>
#include <new>
#include <optional>
#include <string>

namespace {

// The resolution of a new picture when no FileNewDPI setting is stored.
constexpr DWORD kDefaultFileNewDpi = 150;

// A stored side of a new picture, kept within what the image properties accept.
LONG StoredSide(const wchar_t* name, LONG screenSide) {
    // A missing value gives the screen side; a stored one is clamped, so a stored 0 becomes
    // kMinNewImageSide.
    const std::optional<DWORD> stored = ReadShellSetting(name);
    if (!stored) return screenSide;
    return static_cast<LONG>(std::clamp<DWORD>(*stored, kMinNewImageSide, kMaxNewImageSide));
}

// The save format of a name: 2 GIF, 1 PNG, 0 BMP; nothing for a kind the program cannot write.
std::optional<int> SaveFormatOf(const std::filesystem::path& path) {
    // Compared in lower case, so .GIF and .Gif both count as GIF; a name without an extension
    // gives nullopt.
    const QString extension = QString::fromStdString(path.extension().string()).toLower();
    if (extension == QStringLiteral(".gif")) return 2;
    if (extension == QStringLiteral(".png")) return 1;
    if (extension == QStringLiteral(".bmp")) return 0;
    return std::nullopt;
}

}  // namespace

// The grey ramp is the fallback palette whenever the exchange gives none.
CCorvane_paintDoc::CCorvane_paintDoc() : m_basePalette(GreyRampPalette()) {
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CCorvane_paintDoc::~CCorvane_paintDoc() {
    // The last program attached saves the shared block as it leaves.
    if (m_pShare) m_pShare->Disconnect();
    m_pShare.reset();
    m_pUndo.reset();
    DeleteContents();
}

void CCorvane_paintDoc::DeleteContents() {
    m_pImage.reset();
    m_pPalette.reset();
}

BOOL CCorvane_paintDoc::OnNewDocument() {
    JoinExchange();
    // The shared palette with the background colour when attached, else the grey ramp.
    LOGPALETTE palette = m_basePalette;
    // The read goes into a copy, so the document's count changes only once the new picture has
    // been made.
    DWORD seenChangeCount = m_nSeenChangeCount;
    if (m_pShare && m_pShare->ReadPalette(&palette, &seenChangeCount, nullptr)) {
        // The setting packs red in the low byte, then green, then blue: 0x0080FF00 gives red 0x00,
        // green 0xFF and blue 0x80. A missing setting gives black.
        const DWORD background = ReadShellSetting(L"background_color").value_or(0);
        palette.palPalEntry[0].peRed = static_cast<BYTE>(background);
        palette.palPalEntry[0].peGreen = static_cast<BYTE>(background >> 8);
        palette.palPalEntry[0].peBlue = static_cast<BYTE>(background >> 16);
    } else {
        // The copy is reset to the grey ramp, whatever the failed read left in it.
        palette = m_basePalette;
    }

    const SIZE screen = ScreenMetrics::Current().ScreenSize();
    LONG width = screen.cx;
    LONG height = screen.cy;
    // Only a stored 0 uses the stored sides; no setting, or any other value, gives a picture the
    // size of the screen.
    if (ReadShellSetting(L"bFileNewImageIsFullscreen") == DWORD{0}) {
        width = StoredSide(L"FileNewImageWidth", screen.cx);
        height = StoredSide(L"FileNewImageHeight", screen.cy);
    }
    const DWORD dpi = ReadShellSetting(L"FileNewDPI").value_or(kDefaultFileNewDpi);
    // A DPI that cannot be converted falls back to kDefaultPelsPerMeter.
    const LONG pelsPerMeter = PelsPerMeterFromDpi(static_cast<double>(dpi)).value_or(kDefaultPelsPerMeter);

    // The new picture is made before the old one goes: a failure keeps the picture, its path and title.
    auto image = std::make_unique<CDib8Bit>();
    if (image->CreateDib(width, height, pelsPerMeter, pelsPerMeter, &palette) != 0) {
        AfxMessageBox(QStringLiteral("%1 could not make a new picture of %2 x %3 pixels.")
                          .arg(QString::fromWCharArray(GetShellConstants().title))
                          .arg(width)
                          .arg(height),
                      MB_ICONWARNING);
        return FALSE;
    }
    // A base-class failure returns before any member changes; the local image is then freed.
    if (!CDocument::OnNewDocument()) return FALSE;
    m_nSeenChangeCount = seenChangeCount;
    m_pPalette = std::make_unique<CPalette>();
    m_pPalette->CreatePalette(&palette);
    // The strip shows the document's palette from the start, also while the frame is being made.
    if (ShellFrame* frame = Frame()) frame->SetRibbonPalette(&palette);
    m_pImage = std::move(image);
    // Corners the views were collecting belong to the old picture.
    ForgetPendingCorners();
    PrepareUndo(width, height);
    return TRUE;
}

void CCorvane_paintDoc::JoinExchange() {
    // When already attached, the share and its change count stay as they are.
    if (m_pShare) return;
    m_nSeenChangeCount = 0;
    // Without the exchange the program works on its own palette until a File New tries again.
    auto share = std::make_unique<CPaletteShare>();
    // Connect returns 0 on success; any other result drops the share object here.
    if (share->Connect(1, 0) == 0) m_pShare = std::move(share);
}

ShellFrame* CCorvane_paintDoc::Frame() const {
    for (CView* view : GetViews()) {
        // The first view whose parent frame is a ShellFrame; null when no view has one.
        if (ShellFrame* frame = ShellFrame::Of(view->GetParentFrame())) return frame;
    }
    return nullptr;
}

BOOL CCorvane_paintDoc::OnOpenDocument(const std::filesystem::path& path) {
    std::optional<CWaitCursor> wait(std::in_place);
    auto image = std::make_unique<CDib8Bit>();
    // A file that fails to load, has no drawing info or is not 8 bits per pixel is refused, and
    // the current picture stays.
    if (image->LoadImageFile(path) < 0 || !image->GetDrawInfo() || image->GetBitsPerPixel() != 8) {
        // The wait cursor is dropped before the message box appears.
        wait.reset();
        AfxMessageBox(WithImageFileReason(QStringLiteral("We can only open .gif files and other 256 color files.")),
                      MB_ICONINFORMATION);
        return FALSE;
    }
    TakeOpenedPicture(std::move(image), false, path);
    return TRUE;
}

LOGPALETTE CCorvane_paintDoc::TakeOpenedPicture(std::unique_ptr<CDib8Bit> image, bool modified,
                                               const std::filesystem::path& path) {
    ShellFrame* frame = Frame();
    LOGPALETTE palette{};
    image->GetPalette(&palette);
    // A shorter palette, say 16 entries, is padded with black reserved entries up to 256, and the
    // picture then counts as modified.
    const bool padded = palette.palNumEntries != kMaxPaletteEntries;
    if (padded) PadPaletteTo256(image.get());

    // The old picture goes only now that the new one has loaded.
    DeleteContents();
    m_pImage = std::move(image);
    ForgetPendingCorners();
    // Read again after padding, so the palette that is built and returned always has 256 entries.
    m_pImage->GetPalette(&palette);
    if (padded || modified) SetModifiedFlag(TRUE);
    // Every entry is marked PC_RESERVED, the flag GDI uses for palette entries that can be
    // animated.
    for (int i = 0; i < palette.palNumEntries; ++i) palette.palPalEntry[i].peFlags = PC_RESERVED;
    m_pPalette = std::make_unique<CPalette>();
    m_pPalette->CreatePalette(&palette);
    if (frame) {
        frame->SetRibbonPalette(&palette);
        // A freshly opened picture stops importing the shared palette.
        frame->SetImportPalette(false);
    }
    const CSize size = m_pImage->GetSize();
    PrepareUndo(size.cx, size.cy);
    RememberWorkFolder(ShellSettingsKey(), path);
    // A picture opened first (from the command line) joins the exchange too, without taking its palette.
    JoinExchange();
    return palette;
}

BOOL CCorvane_paintDoc::OnSaveDocument(const std::filesystem::path& path) {
    const std::optional<int> format = SaveFormatOf(path);
    if (!format) {
        AfxMessageBox(QStringLiteral("%1 saves GIF, PNG and BMP files only: please choose a name ending in "
                                     ".gif, .png or .bmp.")
                          .arg(QString::fromWCharArray(GetShellConstants().title)),
                      MB_ICONWARNING);
        return FALSE;
    }
    LOGPALETTE palette{};
    // The image is saved with the document palette, which rotation or SetDocPalette may have
    // changed since the image's own palette was set.
    GetDocPalette(&palette);
    std::optional<CWaitCursor> wait(std::in_place);
    // A missing image, a palette that cannot be set and a failed write all give the same message,
    // and the modified flag stays set.
    if (!m_pImage || m_pImage->SetPalette(&palette) != 0 || m_pImage->SaveImageFile(path, *format) != 0) {
        wait.reset();
        AfxMessageBox(WithImageFileReason(QStringLiteral("Error writing to disk: the disk may be full.")),
                      MB_ICONWARNING);
        return FALSE;
    }
    RememberWorkFolder(ShellSettingsKey(), path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CCorvane_paintDoc::DoFileSave() {
    // With no path yet, saving becomes Save As.
    if (GetPathName().empty()) return OnFileSaveAs();
    const CWaitCursor wait;
    return OnSaveDocument(GetPathName());
}

void CCorvane_paintDoc::OnFileSave() {
    if (GetPathName().empty()) {
        OnFileSaveAs();
        return;
    }
    const QString name = QString::fromStdString(GetPathName().filename().string());
    // Any answer but Yes leaves the file unwritten and the picture modified.
    if (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    const CWaitCursor wait;
    OnSaveDocument(GetPathName());
}

BOOL CCorvane_paintDoc::OnFileSaveAs() {
    CFileDialog dialog(FALSE, QStringLiteral("gif"), {},
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("GIF (*.gif)|*.gif|PNG (*.png)|*.png|Bitmap (*.bmp)|*.bmp||"), AfxGetMainWnd());
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.initialDir = InitialDialogFolder(ShellSettingsKey());
    if (DoModalFileDialog(dialog) != IDOK) return FALSE;
    const CWaitCursor wait;
    // The path and title change only after a successful write.
    if (!OnSaveDocument(dialog.GetPathName())) return FALSE;
    SetPathName(dialog.GetPathName(), TRUE);
    return TRUE;
}

BOOL CCorvane_paintDoc::GetDocPalette(LOGPALETTE* palette) const {
    if (!palette) return FALSE;
    palette->palVersion = kPaletteVersion;
    // The version is set even when there is no palette to copy.
    if (!m_pPalette) return FALSE;
    palette->palNumEntries = static_cast<WORD>(m_pPalette->GetEntryCount());
    m_pPalette->GetPaletteEntries(0, palette->palNumEntries, palette->palPalEntry);
    return TRUE;
}

BOOL CCorvane_paintDoc::SetDocPalette(const LOGPALETTE* palette) {
    if (!m_pPalette || !palette) return FALSE;
    // Only the entries the caller has: a shorter palette leaves the rest as they are.
    const int count = std::min({m_pPalette->GetEntryCount(), int{palette->palNumEntries}, kMaxPaletteEntries});
    m_pPalette->SetPaletteEntries(0, static_cast<UINT>(count), palette->palPalEntry);
    return TRUE;
}

void CCorvane_paintDoc::RotatePalette(int step) {
    if (!m_pPalette) return;
    LOGPALETTE source{};
    GetDocPalette(&source);
    // Entry 0 stays fixed and entries 1 to n turn. With 256 entries n is 255, and a step of 1
    // moves entry 2 into slot 1 and entry 1 into slot 255.
    const int n = source.palNumEntries - 1;
    if (n <= 0) return;
    // The step is brought into the range 0 to n-1, so -1 with n of 255 becomes 254, and a whole
    // turn does nothing.
    step %= n;
    if (step < 0) step += n;
    if (step == 0) return;
    LOGPALETTE rotated = source;
    for (int i = 0; i < n; ++i) rotated.palPalEntry[1 + i] = source.palPalEntry[1 + (i + step) % n];
    // Only the drawing palette turns; the image's pixels and its stored palette are left alone.
    m_pPalette->SetPaletteEntries(0, source.palNumEntries, rotated.palPalEntry);
}

int CCorvane_paintDoc::ResizeImage(int width, int height) {
    if (!m_pImage) return -1;
    // The old picture is copied from its top-left corner into a compatible image of the new size.
    std::unique_ptr<CDib> resized = m_pImage->CreateCompatible(width, height);
    auto* image = dynamic_cast<CDib8Bit*>(resized.get());
    if (!image) return -1;
    image->Blt(0, 0, width, height, m_pImage.get(), 0, 0);
    // Ownership passes from resized to m_pImage without a free; the dynamic_cast has already
    // checked that it is a CDib8Bit.
    resized.release();
    m_pImage.reset(image);
    // The old snapshots have the old size, so the ring is rebuilt and holds only the resized
    // picture.
    m_pUndo.reset();
    BuildUndoRing(width, height);
    if (m_pUndo) TakeSnapshot();
    m_nUndoPos = 0;
    return 0;
}

int CCorvane_paintDoc::PadPaletteTo256(CDib8Bit* image) {
    if (!image) return 0;
    LOGPALETTE palette{};
    image->GetPalette(&palette);
    if (palette.palNumEntries < kMaxPaletteEntries) {
        for (int i = palette.palNumEntries; i < kMaxPaletteEntries; ++i) palette.palPalEntry[i] = {0, 0, 0, PC_RESERVED};
        palette.palNumEntries = kMaxPaletteEntries;
    }
    image->SetPalette(&palette);
    return 0;
}

void* CCorvane_paintDoc::CreateUndoImage(void* arg) {
    // The ring's factory makes each slot a snapshot of the size passed through arg; it gives null
    // when there is no size or no memory.
    return arg ? new (std::nothrow) CUndoSnapshot(*static_cast<const SIZE*>(arg)) : nullptr;
}

void CCorvane_paintDoc::DeleteUndoImage(void* item) { delete static_cast<CUndoSnapshot*>(item); }

int CCorvane_paintDoc::PushUndoSnapshot() {
    if (!m_pUndo || !m_pImage) return 0;
    CDibFifo& ring = *m_pUndo;
    const auto count = static_cast<unsigned>(ring.GetCount());
    // States newer than the shown one are dropped before the push. With 5 states at position 2,
    // the ring steps back 2, the new state becomes the fourth and the position becomes 3.
    if (count > 0 && m_nUndoPos < count - 1) ring.StepBackN(count - 1 - m_nUndoPos);
    TakeSnapshot();
    m_nUndoPos = ring.GetCount() > 0 ? static_cast<unsigned>(ring.GetCount() - 1) : 0;
    return ring.GetCount();
}

void CCorvane_paintDoc::ShowUndoPosition(unsigned position) {
    // The state shown before the move is handed to Restore along with the target state.
    const auto* shown = m_pUndo ? static_cast<const CUndoSnapshot*>(m_pUndo->GetAt(m_nUndoPos)) : nullptr;
    SetUndoPosition(position);
    const auto* state = m_pUndo ? static_cast<const CUndoSnapshot*>(m_pUndo->GetAt(m_nUndoPos)) : nullptr;
    // On a failed restore the tile marks are kept and the modified flag is not set.
    if (!state || !m_pImage || state->Restore(*m_pImage, shown, &m_changedTiles) != 0) return;
    m_changedTiles.Clear();
    // The picture changed: closing now asks to save it.
    SetModifiedFlag(TRUE);
}

void CCorvane_paintDoc::SetUndoPosition(unsigned n) {
    // A position out of range, or having no ring, gives 0.
    m_nUndoPos = m_pUndo && n < static_cast<unsigned>(m_pUndo->GetCount()) ? n : 0;
}

void CCorvane_paintDoc::PrepareUndo(int width, int height) {
    if (m_pUndo) {
        auto* spare = static_cast<CUndoSnapshot*>(m_pUndo->GetCurrent());
        // A ring whose spare slot already has the new size is emptied and reused; a different size
        // frees the ring so a new one is built.
        if (spare && spare->GetSize() == CSize(width, height)) {
            // The old picture's states let their memory go.
            spare->Clear();
            for (int i = 0; i < m_pUndo->GetCount(); ++i) static_cast<CUndoSnapshot*>(m_pUndo->GetAt(i))->Clear();
            m_pUndo->Reset();
        } else {
            m_pUndo.reset();
        }
    }
    if (!m_pUndo) BuildUndoRing(width, height);
    // Each new picture starts with one state, at position 0.
    if (m_pUndo) TakeSnapshot();
    m_nUndoPos = 0;
}

void CCorvane_paintDoc::ForgetPendingCorners() {
    for (CView* view : GetViews()) {
        if (auto* paintView = dynamic_cast<CCorvane_paintView*>(view)) paintView->m_nVertices = 0;
    }
}

void CCorvane_paintDoc::BuildUndoRing(int width, int height) {
    auto ring = std::make_unique<CDibFifo>();
    SIZE size{width, height};
    if (ring->Init(kUndoCapacity, &CreateUndoImage, &size, &DeleteUndoImage) == 0) m_pUndo = std::move(ring);
    // Fill patterns are rebuilt whether or not the ring could be made.
    if (ShellFrame* frame = Frame()) frame->RebuildFillPatterns();
}

void CCorvane_paintDoc::TakeSnapshot() {
    auto* state = static_cast<CUndoSnapshot*>(m_pUndo->GetCurrent());
    if (!state || !m_pImage) return;
    const int count = m_pUndo->GetCount();
    const auto* newest = count > 0 ? static_cast<const CUndoSnapshot*>(m_pUndo->GetAt(count - 1)) : nullptr;
    // A state that could not be stored is not pushed (undo then skips that change) and the
    // marks stay: the picture still differs there from the state shown.
    if (state->Capture(*m_pImage, newest, &m_changedTiles) != 0) return;
    m_changedTiles.Clear();
    // Pushed only after a successful capture, with the tile marks cleared first.
    m_pUndo->Push(state, true);
}

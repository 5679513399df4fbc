/*
 * Lumimap's main frame. The constructor reads the stored view mode and maps the frame's commands,
 * and DestroyWindow writes the mode back. The grey and original palette commands build a palette
 * and pass it through ShowPalette to the document, the ribbon and the view. The mapping filter is
 * one modeless dialog at a time, reached through g_pMappingFilterDlg.
 */
#include "mapper/LumimapFrame.h"

#include "lib/image/PaletteHelpers.h"
#include "mapper/LumimapBackgroundColorDlg.h"
#include "mapper/LumimapCommands.h"
#include "mapper/LumimapDoc.h"
#include "mapper/LumimapFullScreenWnd.h"
#include "mapper/LumimapPropertiesDlg.h"
#include "mapper/MappingFilterDlg.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/View.h"

CLumimapFrame::CLumimapFrame() {
    // Stored as a DWORD and cast back; any value is taken as it stands.
    if (const std::optional<DWORD> mode = ReadShellSetting(L"ViewMode")) m_nViewMode = static_cast<int>(*mode);

    MapCommand(ID_GRAY_PALETTE, [this] { ShowGreyPalette(false); });
    MapCommand(ID_INVERSE_GRAY_PALETTE, [this] { ShowGreyPalette(true); });
    MapCommand(ID_ORIGINAL_PALETTE, [this] { OnOriginalPalette(); });
    const struct {
        UINT id;
        int mode;
    } modes[] = {{ID_ZOOM_100, kViewModeZoom100}, {ID_FIT_TO_WIDTH, kViewModeFitToWidth},
                 {ID_FIT_TO_HEIGHT, kViewModeFitToHeight}};
    for (const auto& entry : modes) {
        const int mode = entry.mode;
        // mode is copied into each lambda, since the local table ends with the constructor.
        MapCommand(entry.id, [this, mode] { SetViewMode(mode); });
        MapUpdateCommandUI(entry.id, [this, mode](CCmdUI* ui) {
            ui->Enable();
            ui->SetCheck(m_nViewMode == mode ? 1 : 0);
        });
    }
    MapCommand(ID_MAPPING_FILTER, [this] { OnMappingFilter(); });
    MapCommand(ID_IMAGE_PROPERTIES, [] {
        CLumimapPropertiesDlg dialog;
        dialog.DoModal();
    });
    // These five commands are enabled only while the active paint document holds a picture.
    for (const UINT id : {ID_FULL_SCREEN, ID_EXPORT_WEBGL, ID_IMAGE_PROPERTIES, ID_MAPPING_FILTER, ID_EDIT_COPY}) {
        MapUpdateCommandUI(id, [this](CCmdUI* ui) { ui->Enable(HasPicture()); });
    }
}

BOOL CLumimapFrame::DestroyWindow() {
    if (GetWidget()) WriteShellSetting(L"ViewMode", static_cast<DWORD>(m_nViewMode));
    return CPaletteFrame::DestroyWindow();
}

CLumimapDoc* CLumimapFrame::GetLumimapDocument() const { return dynamic_cast<CLumimapDoc*>(GetActiveDocument()); }

bool CLumimapFrame::HasPicture() const {
    const CCorvane_paintDoc* document = GetPaintDocument();
    return document && document->m_pImage;
}

bool CLumimapFrame::BeginFullScreen() { return HasPicture(); }

CFullScreenWnd* CLumimapFrame::NewFullScreenWnd() const { return new CLumimapFullScreenWnd; }

std::unique_ptr<CBackgroundColorDlg> CLumimapFrame::NewBackgroundColorDlg() const {
    return std::make_unique<CLumimapBackgroundColorDlg>();
}

void CLumimapFrame::ShowPalette(const LOGPALETTE& palette) {
    // Neither the document nor the view is checked here, so callers check both before calling.
    GetPaintDocument()->SetDocPalette(&palette);
    SetRibbonPalette(&palette);
    GetActiveView()->Invalidate(TRUE);
}

void CLumimapFrame::ShowGreyPalette(bool inverse) {
    CCorvane_paintDoc* document = GetPaintDocument();
    if (!document || !GetActiveView()) return;
    LOGPALETTE palette = GreyRampPalette();
    if (inverse) {
        // Entry 1 white down to entry 255 almost black.
        for (int i = 1; i < kMaxPaletteEntries; ++i) {
            const auto grey = static_cast<BYTE>(kMaxPaletteEntries - i);
            // Each entry is marked PC_RESERVED, the Win32 flag for entries that palette animation
            // may change.
            palette.palPalEntry[i] = {grey, grey, grey, PC_RESERVED};
        }
    }
    LOGPALETTE own{};
    document->GetDocPalette(&own);
    // Entry 0 stays the document's own, so the background colour survives the switch.
    palette.palPalEntry[0] = own.palPalEntry[0];
    ShowPalette(palette);
}

void CLumimapFrame::OnOriginalPalette() {
    CLumimapDoc* document = GetLumimapDocument();
    if (!document || !GetActiveView()) return;
    const LOGPALETTE original = document->OriginalPalette;
    ShowPalette(original);
}

void CLumimapFrame::SetViewMode(int mode) {
    // Choosing the current mode again changes nothing and redraws nothing.
    if (m_nViewMode == mode) return;
    m_nViewMode = mode;
    // UpdateAllViews lets each view recompute its size for the new mode.
    if (CDocument* document = GetActiveDocument()) document->UpdateAllViews(nullptr, 0);
}

void CLumimapFrame::OnMappingFilter() {
    // An open filter is brought forward instead of opening a second one.
    if (g_pMappingFilterDlg) {
        SetForegroundWindow(g_pMappingFilterDlg->GetSafeHwnd());
        return;
    }
    auto* dialog = new CMappingFilterDlg;
    g_pMappingFilterDlg = dialog;
    // A dialog that fails to create is freed here.
    if (!dialog->Create(CMappingFilterDlg::kTemplateId, this)) {
        delete dialog;
        return;
    }
    // The view is redrawn with erasing, so it draws through the filter's preview palette.
    RedrawViewErase();
}

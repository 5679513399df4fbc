/*
 * Lumimap's full-screen window. Each paint first maps the picture onto the window by the main
 * window's view mode in PrepareDC. It then draws through the filter's preview palette when there
 * is one, and through the document palette otherwise. Mouse input is ignored and the cursor is
 * always the arrow.
 */
#include "mapper/LumimapFullScreenWnd.h"

#include "mapper/ViewModeSource.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/PaintDC.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// (extent - length * scaledBy / of) / 2 in integer division, held to the range of an int.
int CentredOrigin(LONG extent, LONG length, LONG scaledBy, LONG of) {
    // Computed in 64 bits so length * scaledBy cannot overflow. Example, fit to width on 1920 x
    // 1080 with an 800 x 600 picture: 600 * 1920 / 800 = 1440, and (1080 - 1440) / 2 = -180, so
    // the picture is centred and cropped at top and bottom.
    const std::int64_t origin = (extent - std::int64_t{length} * scaledBy / of) / 2;
    return static_cast<int>(std::clamp<std::int64_t>(origin, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void CLumimapFullScreenWnd::PrepareDC(CDC* dc) const {
    const CDib8Bit* image = Image();
    const ViewModeSource* source = ViewModeSource::MainWindow();
    if (!image || !source) return;
    const CSize picture = image->GetSize();
    // At least 1, so an empty picture causes no division by zero.
    const LONG width = std::max<LONG>(picture.cx, 1);
    const LONG height = std::max<LONG>(picture.cy, 1);
    RECT window{};
    GetWindowRect(&window);
    const LONG ww = window.right - window.left;
    const LONG wh = window.bottom - window.top;
    switch (source->GetViewMode()) {
    case kViewModeZoom100:
        dc->SetMapMode(MM_TEXT);
        dc->SetViewportOrg(CentredOrigin(ww, width, 1, 1), CentredOrigin(wh, height, 1, 1));
        break;
    case kViewModeFitToWidth:
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetViewportOrg(0, CentredOrigin(wh, height, ww, width));
        // Equal extents on each axis keep the proportions: one picture pixel is ww / width window
        // pixels both ways.
        dc->SetWindowExt(width, width);
        dc->SetViewportExt(ww, ww);
        break;
    case kViewModeFitToHeight:
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetViewportOrg(CentredOrigin(ww, width, wh, height), 0);
        dc->SetWindowExt(height, height);
        dc->SetViewportExt(wh, wh);
        break;
    default:
        break;
    }
}

CPalette* CLumimapFullScreenWnd::GetPreviewPalette(bool rebuild) {
    const CCorvane_paintDoc* document = CanvasDocument();
    return m_preview.Get(document ? document->m_pPalette.get() : nullptr, rebuild);
}

CPalette* CLumimapFullScreenWnd::DrawingPalette() {
    // Rebuilt from the live palette at every paint.
    if (CPalette* preview = GetPreviewPalette(true)) return preview;
    const CCorvane_paintDoc* document = CanvasDocument();
    return document ? document->m_pPalette.get() : nullptr;
}

void CLumimapFullScreenWnd::OnPaint() {
    CPaintDC dc(this);
    PrepareDC(&dc);
    PaintPicture(&dc, DrawingPalette());
}

BOOL CLumimapFullScreenWnd::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

#include "mapper/LumimapView.h"

#include "mapper/ViewModeSource.h"
#include "paint/shell/PictureDrawing.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/ScreenMetrics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The picture (along x across) fitted to `extent` along one axis, as (along, across). When it is
// then longer across than `room`, it is fitted to the extent that a scroll bar leaves instead;
// if it then fits, it fills extent x room, slightly out of proportion, without a bar.
std::pair<LONG, LONG> Fit(LONG extent, LONG room, LONG along, LONG across, LONG bar) {
    const auto scaled = [along, across](LONG length) {
        return static_cast<LONG>(std::int64_t{length} * across / along);
    };
    if (scaled(extent) <= room) return {extent, scaled(extent)};
    const LONG narrowed = std::max<LONG>(extent - bar, 0);
    if (scaled(narrowed) > room) return {narrowed, scaled(narrowed)};
    return {extent, room};
}

}  // namespace

void CLumimapView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    UpdateWindow();
}

CSize CLumimapView::ComputeViewSize() const {
    const ScreenMetrics& metrics = ScreenMetrics::Current();
    const RECT virtualScreen = metrics.VirtualScreen();
    const CSize unfitted(virtualScreen.right - virtualScreen.left + 10, virtualScreen.bottom - virtualScreen.top + 10);
    const CCorvane_paintDoc* document = GetDocument();
    const ViewModeSource* source = ViewModeSource::MainWindow();
    if (!document || !document->m_pImage || !source) return unfitted;

    const CSize picture = document->m_pImage->GetSize();
    const LONG width = std::max<LONG>(picture.cx, 1);
    const LONG height = std::max<LONG>(picture.cy, 1);
    // The client size as if there were no scroll bars, so that the answer does not depend on
    // the bars the previous answer brought.
    const SIZE bars = metrics.ScrollBarSize();
    RECT client{};
    GetClientRect(&client);
    BOOL horizontalBar = FALSE;
    BOOL verticalBar = FALSE;
    CheckScrollBars(horizontalBar, verticalBar);
    const LONG cw = client.right + (verticalBar ? bars.cx : 0);
    const LONG ch = client.bottom + (horizontalBar ? bars.cy : 0);

    switch (source->GetViewMode()) {
    case kViewModeFitToWidth: {
        const auto [x, y] = Fit(cw, ch, width, height, bars.cx);
        return CSize(x, y);
    }
    case kViewModeFitToHeight: {
        const auto [y, x] = Fit(ch, cw, height, width, bars.cy);
        return CSize(x, y);
    }
    default:
        return CSize(width, height);
    }
}

void CLumimapView::UpdateScrollSizes() { SetScrollSizes(MM_TEXT, ComputeViewSize()); }

void CLumimapView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    UpdateScrollSizes();
    CScrollView::OnUpdate(sender, hint, hintObject);
}

void CLumimapView::OnSize(UINT type, int cx, int cy) {
    UpdateScrollSizes();
    CScrollView::OnSize(type, cx, cy);
}

CPalette* CLumimapView::GetPreviewPalette(bool rebuild) {
    const CCorvane_paintDoc* document = GetDocument();
    return m_preview.Get(document ? document->m_pPalette.get() : nullptr, rebuild);
}

CPalette* CLumimapView::DrawingPalette() {
    if (CPalette* preview = GetPreviewPalette(true)) return preview;
    const CCorvane_paintDoc* document = GetDocument();
    return document ? document->m_pPalette.get() : nullptr;
}

void CLumimapView::OnDraw(CDC* dc) {
    const CCorvane_paintDoc* document = GetDocument();
    CPalette* palette = DrawingPalette();
    CRect client;
    GetClientRect(&client);
    // In logical units the bands also cover what a scroll in the other direction moved.
    CRect logical = client;
    dc->DPtoLP(&logical);
    CBrush* grey = CBrush::Stock(LTGRAY_BRUSH);
    if (!document || !document->m_pImage || !palette) {
        dc->FillRect(&logical, grey);
        return;
    }
    const CSize size = GetTotalSize();
    if (size.cy < client.Height()) {
        CRect below = logical;
        below.top = size.cy;
        dc->FillRect(&below, grey);
    }
    if (size.cx < client.Width()) {
        CRect right = logical;
        right.left = size.cx;
        dc->FillRect(&right, grey);
    }
    DrawPictureThrough(dc, *document->m_pImage, palette, size);
}

BOOL CLumimapView::OnEraseBkgnd(CDC* dc) {
    FillOutsideRect(dc, CBrush::Stock(LTGRAY_BRUSH));
    return TRUE;
}

BOOL CLumimapView::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

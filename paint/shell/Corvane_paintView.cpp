#include "paint/shell/Corvane_paintView.h"

#include "paint/shell/MainFrame.h"
#include "platform/mfc/DC.h"

void CCorvane_paintView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->RedrawView();
    UpdateWindow();
}

void CCorvane_paintView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    const CCorvane_paintDoc* document = GetDocument();
    const CSize size = document && document->m_pImage ? document->m_pImage->GetSize() : CSize();
    if (!document || !document->m_pImage || !(size == GetTotalSize())) SetScrollSizes(MM_TEXT, size);
    CScrollView::OnUpdate(sender, hint, hintObject);
}

void CCorvane_paintView::OnDraw(CDC* dc) {
    const CCorvane_paintDoc* document = GetDocument();
    if (!document || !document->m_pImage || !document->m_pPalette) return;
    const CDib8Bit& image = *document->m_pImage;
    const CSize size = image.GetSize();
    CRect client;
    GetClientRect(&client);
    dc->DPtoLP(&client);
    // Beside and below a picture smaller than the window.
    if (client.right > size.cx) {
        CRect right = client;
        right.left = size.cx;
        dc->FillRect(&right, CBrush::Stock(LTGRAY_BRUSH));
    }
    if (client.bottom > size.cy) {
        CRect below = client;
        below.top = size.cy;
        dc->FillRect(&below, CBrush::Stock(LTGRAY_BRUSH));
    }
    CPalette* previous = dc->SelectPalette(document->m_pPalette.get(), FALSE);
    dc->RealizePalette();
    dc->StretchDIBits(0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, image.GetPixelAddress(0, 0), image.GetDrawInfo(),
                      DIB_PAL_COLORS, SRCCOPY);
    dc->SelectPalette(previous, FALSE);
}

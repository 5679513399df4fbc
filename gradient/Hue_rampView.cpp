/*
 * Shows the document's gradient and turns mouse drags over it into palettes. Pressing, moving and
 * releasing the button go through DrawDragLine and, once the drag passes the threshold, through
 * PublishPalette, which samples the document's colours between the two x positions and sends the
 * palette to the frame's ribbon and exchange. OnUpdate and OnSize take the other path: while the
 * frame's lock is on, PublishLockedPalette samples the whole client width. A drag turns the lock
 * off in the frame, so these two paths never work against each other. Mouse moves also keep the
 * status bar's colour readout current.
 */
#include "gradient/Hue_rampView.h"

#include "gradient/MainFrame.h"
#include "lib/image/PaletteHelpers.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WinApp.h"

#include <algorithm>
#include <cstdlib>

// The readout shown while no colour is known, so that the pane keeps the same layout.
const QString CHue_rampView::kUnknownReadout = QStringLiteral("red= ?   ,  green= ?   ,  blue= ? ");

CHue_rampView::CHue_rampView() {
    // Printing and direct printing both go through the same handler.
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

QString CHue_rampView::ReadoutText(const BYTE rgb[3]) {
    // Each value is padded to three columns, so the readout keeps its width as the mouse moves.
    return QString::asprintf("red= %3d ,  green= %3d ,  blue= %3d ", rgb[0], rgb[1], rgb[2]);
}

CMainFrame* CHue_rampView::Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// Null stands for no document, no picture or an empty one, so that callers test a single pointer.
CDib24Bit* CHue_rampView::Image() const {
    CHue_rampDoc* document = GetDocument();
    return document && document->m_pGradient && !document->m_pGradient->IsEmpty() ? document->m_pGradient.get()
                                                                                    : nullptr;
}

void CHue_rampView::SamplePalette(CDib24Bit* image, POINT* p0, POINT* p1, PALETTEENTRY* out, int n, BYTE mirror) {
    CHue_rampDoc* document = GetDocument();
    // A palette has room for 256 entries, whatever count a file gave it.
    n = std::clamp(n, 0, kMaxPaletteEntries);
    // With n at zero the points are left as they were and nothing is written.
    if (!document || n == 0) return;
    // Mirrored, n = 6 gives count = 4: entries 0 to 3 are sampled and the loop below copies
    // entries 2 and 1 into 4 and 5, so the palette reads 0 1 2 3 2 1.
    const int count = mirror ? n / 2 + 1 : n;
    // With no image both points clamp to 0 and every entry takes the colour at x 0.
    const CSize size = image && !image->IsEmpty() ? image->GetSize() : CSize{0, 0};
    for (POINT* point : {p0, p1}) {
        point->x = std::clamp<LONG>(point->x, 0, std::max<LONG>(size.cx - 1, 0));
        point->y = std::clamp<LONG>(point->y, 0, std::max<LONG>(size.cy - 1, 0));
    }
    double x = p0->x;
    // Only x is sampled; the rows are all alike. Example: from x 0 to 639 with 256 entries the
    // step is 639 / 255, about 2.506. A drag from right to left gives a negative step and a
    // reversed palette.
    const double step = count > 1 ? static_cast<double>(p1->x - p0->x) / (count - 1) : 0.0;
    for (int k = 0; k < count && k < n; ++k) {
        document->ColorAt(x, &out[k]);
        x += step;
    }
    if (!mirror) return;
    // Starts at the entry before the last one sampled, so the peak is not repeated. It clamps at
    // 0, which covers small n.
    int j = std::max(count - 2, 0);
    for (int k = count; k < n; ++k) {
        out[k] = out[j];
        j = std::max(j - 1, 0);
    }
}

void CHue_rampView::PublishPalette(POINT p0, POINT p1) {
    CMainFrame* frame = Frame();
    CHue_rampDoc* document = GetDocument();
    if (!frame || !document) return;
    LOGPALETTE& palette = document->m_logPalette;
    // Overwrites the document's palette in place, keeping its count of entries.
    SamplePalette(Image(), &p0, &p1, palette.palPalEntry, palette.palNumEntries, frame->m_bMirroredPalette);
    frame->SetRibbonPalette(&palette);
    frame->ExportPalette(&palette);
}

void CHue_rampView::PublishLockedPalette(int width) {
    CMainFrame* frame = Frame();
    if (!frame || !frame->m_bLockPaletteToClientArea || !Image()) return;
    // Row 1 is clamped into the image like any row; only the x range from 0 to width - 1 matters.
    PublishPalette({0, 1}, {std::max(width, 1) - 1, 1});
    // Repaints the ribbon at once, so a resize shows the new palette while the frame is still
    // being dragged.
    frame->m_wndRibbonBar.m_ribbon.UpdateWindow();
}

void CHue_rampView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CMainFrame* frame = Frame();
    CHue_rampDoc* document = GetDocument();
    if (!frame || !document) return;
    frame->SetRibbonPalette(&document->m_logPalette);
    frame->ExportPalette(&document->m_logPalette);
}

void CHue_rampView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (CDib24Bit* image = Image()) {
        // Renders again first, so the locked palette samples the new waveforms.
        GetDocument()->RenderGradient(image);
        RECT client{};
        GetClientRect(&client);
        PublishLockedPalette(client.right - client.left);
    }
    CView::OnUpdate(sender, hint, hintObject);
}

void CHue_rampView::OnSize(UINT /*type*/, int cx, int /*cy*/) {
    // The gradient does not depend on the window's size; only a locked palette does.
    PublishLockedPalette(cx);
}

void CHue_rampView::OnDraw(CDC* dc) {
    RECT client{};
    GetClientRect(&client);
    const CDib24Bit* image = Image();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    int drawn = 0;
    if (image) {
        // 1:1 across from the image's left edge, its rows stretched to the window's height.
        const CSize size = image->GetSize();
        // A window narrower than the gradient shows only the gradient's left part.
        drawn = std::min<int>(width, size.cx);
        dc->StretchDIBits(0, 0, drawn, height, 0, 0, drawn, size.cy, image->GetPixelAddress(0, 0),
                          image->GetDrawInfo(), DIB_RGB_COLORS, SRCCOPY);
    }
    // A window wider than the gradient (stretched over more screens than it was made for).
    if (drawn < width) {
        const RECT rest{drawn, 0, width, height};
        dc->FillRect(&rest, CBrush::Stock(BLACK_BRUSH));
    }
    if (m_bLineShown) {
        // The line inverts the pixels under it and leaves the pen and raster mode as it found
        // them.
        const int previous = dc->SetROP2(R2_NOT);
        CPen* pen = dc->SelectObject(CPen::Stock(BLACK_PEN));
        dc->MoveTo(m_dragPoints[0].x, m_dragPoints[0].y);
        dc->LineTo(m_dragPoints[1].x, m_dragPoints[1].y);
        dc->SelectObject(pen);
        dc->SetROP2(previous);
    }
}

POINT CHue_rampView::ClampToClient(CPoint point) const {
    RECT client{};
    GetClientRect(&client);
    // The max keeps the upper bound at or above the lower one when the client area has no width or
    // height.
    return {std::clamp<LONG>(point.x, client.left, std::max(client.left, client.right - 1)),
            std::clamp<LONG>(point.y, client.top, std::max(client.top, client.bottom - 1))};
}

POINT CHue_rampView::ToImage(POINT client) const {
    RECT rect{};
    GetClientRect(&rect);
    // Turns a client y into an image row counted from the bottom. Example: in a client area 200
    // high, y 0 becomes row 199.
    return {client.x, rect.bottom - client.y - rect.top - 1};
}

void CHue_rampView::DrawDragLine(POINT from, POINT to) {
    m_dragPoints = {from, to};
    m_bLineShown = true;
    Invalidate(FALSE);
    // Paints at once, so the line follows the mouse without waiting for the message queue.
    UpdateWindow();
}

void CHue_rampView::OnLButtonDown(UINT /*flags*/, CPoint point) {
    const POINT press = ClampToClient(point);
    SetCapture();
    // A new press starts out as a click until it moves past the threshold.
    m_bDragMoved = false;
    DrawDragLine(press, press);
}

void CHue_rampView::OnMouseMove(UINT /*flags*/, CPoint point) {
    CMainFrame* frame = Frame();
    if (frame && GetDocument()) {
        POINT at = ClampToClient(point);
        if (const CDib24Bit* image = Image()) {
            // A window wider than the gradient reads the gradient's last column.
            at.x = std::min<LONG>(at.x, image->GetSize().cx - 1);
            BYTE bgr[3]{};
            // Reads row 0, since every row holds the same colours. The bytes come in blue, green,
            // red order and are swapped for the readout.
            image->GetPixelColor(at.x, 0, bgr);
            const BYTE rgb[3] = {bgr[2], bgr[1], bgr[0]};
            frame->m_wndStatusBar.SetPaneText(kColorPane, ReadoutText(rgb));
        } else {
            frame->m_wndStatusBar.SetPaneText(kColorPane, kUnknownReadout);
        }
        // Asks for the leave notice once for each time the mouse enters; OnMouseLeave clears the
        // flag again.
        if (!m_bTrackingLeave) m_bTrackingLeave = TrackMouseLeave() != FALSE;
    }
    if (GetCapture() != this) return;
    const POINT end = ClampToClient(point);
    // Measured from the press point. Once the flag is set it stays set until the next press, even
    // if the mouse comes back.
    if (std::abs(end.x - m_dragPoints[0].x) >= kDragThreshold || std::abs(end.y - m_dragPoints[0].y) >= kDragThreshold) {
        m_bDragMoved = true;
        // Picking by hand ends the lock.
        if (frame) frame->m_bLockPaletteToClientArea = 0;
    }
    DrawDragLine(m_dragPoints[0], end);
    if (m_bDragMoved && Image()) PublishPalette(ToImage(m_dragPoints[0]), ToImage(m_dragPoints[1]));
}

void CHue_rampView::OnLButtonUp(UINT /*flags*/, CPoint point) {
    if (GetCapture() != this) return;
    m_dragPoints[1] = ClampToClient(point);
    // Clears the line's flag before the repaint, so the paint draws the gradient without the line.
    m_bLineShown = false;
    Invalidate(FALSE);
    // Publishes the final end. A click that never passed the threshold changes no palette.
    if (m_bDragMoved && Image()) PublishPalette(ToImage(m_dragPoints[0]), ToImage(m_dragPoints[1]));
    ReleaseCapture();
}

void CHue_rampView::OnMouseLeave() {
    m_bTrackingLeave = false;
    if (CMainFrame* frame = Frame()) frame->m_wndStatusBar.SetPaneText(kColorPane, kUnknownReadout);
}

void CHue_rampView::CancelMouseTracking() {
    if (!m_bTrackingLeave) return;
    // Only a pending request is cancelled.
    CancelTrackMouseLeave();
    m_bTrackingLeave = false;
}

BOOL CHue_rampView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (wnd == this && hitTest == HTCLIENT) {
        SetCursor(LoadStandardCursor(IDC_CROSS));
        return TRUE;
    }
    return CView::OnSetCursor(wnd, hitTest, message);
}

BOOL CHue_rampView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

#pragma once
// hue_ramp's view: the gradient across the whole window, 1:1 across and stretched down, and
// where palettes are picked. A line dragged over it samples the colours between its two ends
// into the document's palette; while the palette is locked to the window, every update and
// resize samples the whole width instead. Each new palette goes to the colour ribbon and,
// while export is on, to the palette exchange. The status bar shows the colour under the mouse.

#include "gradient/Hue_rampDoc.h"
#include "platform/mfc/View.h"

#include <array>

class CMainFrame;
class CPrintInfo;

// A press that moves less than this many pixels both ways is a click, not a line.
inline constexpr int kDragThreshold = 3;

class CHue_rampView : public CView {
public:
    CHue_rampView();

    CHue_rampDoc* GetDocument() const { return dynamic_cast<CHue_rampDoc*>(CView::GetDocument()); }

    void OnInitialUpdate() override;
    // Fills n entries (at most 256) with the model's colours from p0's x to p1's x, both first
    // clamped into the image; mirrored, the first n / 2 + 1 run out and the rest come back.
    void SamplePalette(CDib24Bit* image, POINT* p0, POINT* p1, PALETTEENTRY* out, int n, BYTE mirror);
    // Ends the request for the mouse leaving (the frame calls it while it closes).
    void CancelMouseTracking();

    // The readout's text for a colour (red, green, blue), and while none is known.
    static QString ReadoutText(const BYTE rgb[3]);
    static const QString kUnknownReadout;

protected:
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // The drawing covers the window: nothing to erase.
    BOOL OnEraseBkgnd(CDC* /*dc*/) override { return FALSE; }
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

private:
    static CMainFrame* Frame();
    CDib24Bit* Image() const;
    // Samples between two client points into the document's palette, shows it in the ribbon
    // and exports it.
    void PublishPalette(POINT p0, POINT p1);
    // The whole width, when the palette is locked to the window.
    void PublishLockedPalette(int width);
    // Image rows count from the bottom.
    POINT ToImage(POINT client) const;
    POINT ClampToClient(CPoint point) const;
    // The dragged line, drawn inverting, so that drawing it again takes it away.
    void DrawDragLine(POINT from, POINT to);

    bool m_bTrackingLeave = false;
    bool m_bDragMoved = false;
    // The press point and the current end of the drag, in client coordinates.
    std::array<POINT, 2> m_dragPoints{};
    // The line on the screen now: drawn by the next paint, so that the inverting pen always
    // works on the gradient it was drawn over.
    bool m_bLineShown = false;
};

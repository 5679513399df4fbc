#pragma once
// The view of the paint program: the document's picture at 1:1 through the document's palette,
// and the mouse and one-finger pans turned into the work of the current drawing tool. It owns
// only the state of the one operation in progress; the tools are the main frame's.

#include "paint/shell/Corvane_paintDoc.h"
#include "paint/tools/PenStroke.h"
#include "paint/tools/ToolType.h"
#include "platform/mfc/ScrollView.h"

class CBucketFillDib;
class CNovaDib;
class CSquiggleDib;
class PaintToolAccess;

class CCorvane_paintView : public CScrollView {
public:
    CCorvane_paintDoc* GetDocument() const { return dynamic_cast<CCorvane_paintDoc*>(CView::GetDocument()); }

    void OnInitialUpdate() override;
    // Image rows count from the bottom: y becomes imageHeight - 1 - y, both ways.
    POINT FlipY(POINT point) const;
    // The six status panes: the pointer's pixel, its palette index and colour, or "?" texts.
    void UpdateStatusPanes(BOOL inside, POINT client);

    // The Triangle's corners or the ends of the Pen's straight line, in image coordinates, and
    // how many of them are set (0, 2 or 3). The frame and the document clear the count.
    POINT m_ptVertex[3]{};
    unsigned m_nVertices = 0;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    // Scroll sizes for the picture, then the whole view is invalidated.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // OnDraw paints every pixel of the client area.
    BOOL OnEraseBkgnd(CDC* /*dc*/) override { return FALSE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnGesturePan(CPoint from, CPoint to, DWORD flags) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    // The main frame's tools; null when the main window provides none.
    static PaintToolAccess* Tools();
    // The current tool's stamp when it may be pasted.
    static CNovaDib* CurrentStamp();
    // The Pen's stamp, which holds its settings; null without one.
    static CSquiggleDib* Pen();
    CDib8Bit* Image() const;
    CPoint ClientToLogical(POINT client) const;
    // The stamp being placed, as long as it is still the tool's: a stamp rebuilt or dropped since
    // the press ends the placement, so that a stale one is never drawn or pasted.
    CNovaDib* PlacedStamp();
    // The device rectangle around image points, grown by the margins on each side.
    CRect DeviceRect(const POINT* points, int count, int marginX, int marginY) const;

    // The three stages of an operation, shared by the mouse and the pan gesture; points logical.
    void StartTool(CPoint point, bool gesture);
    void TrackTool(CPoint point);
    void FinishTool(CPoint point, bool gesture);
    void PasteStamp(const CNovaDib& stamp, CPoint point);
    void FinishTriangle(POINT point, bool gesture);
    // Marks the tiles a Pen line from one image point to another touched, for the undo state.
    void MarkChanged(POINT from, POINT to, const CNovaDib* brush);
    // Marks the area a fill changed (x from the left, y from the bottom row, right and top exclusive).
    void MarkArea(const RECT& area);
    // The pattern of the Bucket's or Triangle's window; null, with the user told why when its
    // image file could not be read, when there is none to fill with.
    CBucketFillDib* FillPattern(ToolType tool);
    // Fills the region of background around the point (image coordinates) with the Bucket's pattern.
    void FillBucket(POINT point, bool gesture);
    // Paints the triangle of the three corners with the Triangle's pattern.
    void FillTriangle(bool gesture);
    // Marks the document modified and has the frame take an undo snapshot, but only when the
    // picture differs from the state on screen in the undo ring: an operation that drew nothing
    // adds no step.
    void CommitChange();

    bool m_bTrackingLeave = false;
    // Compared with the frame's stamp before every use, never used on its own.
    CNovaDib* m_pStampDib = nullptr;
    // While a stamp is placed: the pointer (logical); during a free-hand stroke: the previous
    // stroke point (image coordinates).
    CPoint m_ptCurrent;
    POINT m_ptAnchor{};
    PenColor m_pen;
    // 4 while a pan gesture is in progress, else 0.
    int m_nGestureState = 0;
};

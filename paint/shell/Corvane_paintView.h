#pragma once
// The view of the paint program: the document's picture at 1:1 through the document's palette,
// and the mouse and one-finger pans turned into the work of the current drawing tool. It owns
// only the state of the one operation in progress; the tools are the main frame's.

#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/ToolCanvas.h"
#include "platform/mfc/ScrollView.h"

class CCorvane_paintView : public CScrollView, public ToolCanvas {
public:
    CCorvane_paintDoc* GetDocument() const { return dynamic_cast<CCorvane_paintDoc*>(CView::GetDocument()); }

    void OnInitialUpdate() override;
    // The six status panes: the pointer's pixel, its palette index and colour, or "?" texts.
    void UpdateStatusPanes(BOOL inside, POINT client);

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

    CWnd& CanvasWindow() override { return *this; }
    CCorvane_paintDoc* CanvasDocument() const override { return GetDocument(); }
    // The scroll view's own mapping.
    void PrepareCanvasDC(CDC* dc) const override;

private:
    bool m_bTrackingLeave = false;
};

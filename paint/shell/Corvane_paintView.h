#pragma once
// The view of the paint program: the document's picture at 1:1 through the document's palette.

#include "paint/shell/Corvane_paintDoc.h"
#include "platform/mfc/ScrollView.h"

class CCorvane_paintView : public CScrollView {
public:
    CCorvane_paintDoc* GetDocument() const { return dynamic_cast<CCorvane_paintDoc*>(CView::GetDocument()); }

    void OnInitialUpdate() override;

protected:
    // Scroll sizes for the picture, then the whole view is invalidated.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // OnDraw paints every pixel of the client area.
    BOOL OnEraseBkgnd(CDC* /*dc*/) override { return FALSE; }
};

#pragma once
// Lumimap's view: the picture, never edited, drawn through the document palette at the size
// the main window's view mode gives it (1:1, fitted to the window's width or to its height),
// light grey where the client area is left over, scroll bars where the picture does not fit.

#include "mapper/PreviewPalette.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "platform/mfc/ScrollView.h"

class CLumimapView : public CScrollView {
public:
    CCorvane_paintDoc* GetDocument() const { return dynamic_cast<CCorvane_paintDoc*>(CView::GetDocument()); }

    // The update, then at once the paint.
    void OnInitialUpdate() override;
    // The size at which the picture is drawn, which is also the scroll size: the virtual screen
    // plus 10 in each direction without a picture or a main window to say the mode.
    CSize ComputeViewSize() const;
    // The mapping filter's preview of the document palette while the filter is open, rebuilt
    // from the live palette when asked; null otherwise.
    CPalette* GetPreviewPalette(bool rebuild);

protected:
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // Grey outside the scroll size; the picture covers the rest.
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void UpdateScrollSizes();
    // The palette the picture is drawn through: the preview while the filter is open.
    CPalette* DrawingPalette();

    PreviewPalette m_preview;
};

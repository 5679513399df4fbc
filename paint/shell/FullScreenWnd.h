#pragma once
// The picture alone on one monitor, centred on a light grey surround, with the current tool
// working in it as in the view. It is an owned popup of the main frame, no view of the
// document: it always works on the main frame's active document. Esc, the loss of the
// keyboard focus or the frame's Full screen command close it; it deletes itself once gone.
// A program that shows the picture otherwise derives from it (its PrepareDC and OnPaint).

#include "paint/shell/ToolCanvas.h"
#include "platform/mfc/Wnd.h"

class CCorvane_paintDoc;
class CPalette;

class CFullScreenWnd : public CWnd, public ToolCanvas {
public:
    CFullScreenWnd() = default;
    // Clears the pointer to the open window when it is this one.
    ~CFullScreenWnd() override;

    // The open full-screen window of the program, or null.
    static CFullScreenWnd* GetOpen() { return s_pOpen; }
    // Creates the window over the rectangle, owned by the frame, and makes it the open one;
    // the object deletes itself when its window has gone. Null when the window cannot be made.
    static CFullScreenWnd* Open(CFullScreenWnd* window, CWnd* frame, const RECT& rect);

    // The viewport origin that centres the picture in the window.
    virtual void PrepareDC(CDC* dc) const;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnPaint() override;
    // The picture through the palette, light grey around it, in the prepared mapping; the grey
    // alone without a picture or palette. True when the picture was drawn.
    bool PaintPicture(CDC* dc, CPalette* palette);
    // OnPaint paints every pixel, picture and margins alike.
    BOOL OnEraseBkgnd(CDC* /*dc*/) override { return FALSE; }
    // Realises the document's palette; FALSE without a document or palette.
    BOOL OnQueryNewPalette() override;
    void OnChar(UINT nChar, UINT repeatCount, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // A second quick click is another press.
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnGesturePan(CPoint from, CPoint to, DWORD flags) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    // Repaints the main frame's view and tool settings windows, then deletes the object.
    void PostNcDestroy() override;

    CWnd& CanvasWindow() override { return *this; }
    // The main frame's active document.
    CCorvane_paintDoc* CanvasDocument() const override;
    void PrepareCanvasDC(CDC* dc) const override { PrepareDC(dc); }

private:
    static CFullScreenWnd* s_pOpen;
};

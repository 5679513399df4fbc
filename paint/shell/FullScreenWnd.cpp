/*
 * Shows the picture in a single self-deleting popup: Open creates it and records it in s_pOpen,
 * which the destructor clears, so at most one is open at a time. Painting centres the picture
 * through PrepareDC and fills the margins grey, and mouse and pan input go to the ToolCanvas tool
 * methods. Esc and focus loss post WM_CLOSE, and PostNcDestroy repaints the frame's view and
 * deletes the object.
 */
#include "paint/shell/FullScreenWnd.h"

#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/PictureDrawing.h"
#include "paint/shell/ShellFrame.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/PaintDC.h"

#include <memory>

CFullScreenWnd* CFullScreenWnd::s_pOpen = nullptr;

CFullScreenWnd::~CFullScreenWnd() {
    if (s_pOpen == this) s_pOpen = nullptr;
}

CFullScreenWnd* CFullScreenWnd::Open(CFullScreenWnd* window, CWnd* frame, const RECT& rect) {
    // Ownership is taken at once, so the object is deleted on every failure, including when
    // another window is already open.
    std::unique_ptr<CFullScreenWnd> owned(window);
    if (!owned || !frame || s_pOpen) return nullptr;
    if (!owned->Create({}, {}, WS_POPUP | WS_VISIBLE, rect, frame, 0)) return nullptr;
    // From here the object belongs to its window, and PostNcDestroy deletes it.
    s_pOpen = owned.release();
    return s_pOpen;
}

CCorvane_paintDoc* CFullScreenWnd::CanvasDocument() const {
    const ShellFrame* frame = ShellFrame::MainWindow();
    return frame ? frame->GetPaintDocument() : nullptr;
}

int CFullScreenWnd::OnCreate(CREATESTRUCT* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    ConfigureGestures();
    return 0;
}

void CFullScreenWnd::PrepareDC(CDC* dc) const {
    const CDib8Bit* image = Image();
    const CSize size = image ? image->GetSize() : CSize();
    RECT window{};
    GetWindowRect(&window);
    // Example: a 1920 x 1080 window and an 800 x 600 picture give the origin (560, 240); a picture
    // larger than the window gets a negative origin and shows its centre.
    dc->SetViewportOrg((window.right - window.left - size.cx) / 2, (window.bottom - window.top - size.cy) / 2);
}

void CFullScreenWnd::OnPaint() {
    CPaintDC dc(this);
    PrepareDC(&dc);
    const CCorvane_paintDoc* document = CanvasDocument();
    if (PaintPicture(&dc, document ? document->m_pPalette.get() : nullptr)) DrawToolMarks(&dc);
}

bool CFullScreenWnd::PaintPicture(CDC* dc, CPalette* palette) {
    CRect client;
    GetClientRect(&client);
    // In logical units the client rectangle surrounds the picture drawn at 0,0: with the example
    // above it becomes (-560, -240) to (1360, 840).
    dc->DPtoLP(&client);
    const CDib8Bit* image = Image();
    // Without a picture the surround is all there is.
    if (!image || !palette) {
        dc->FillRect(&client, CBrush::Stock(LTGRAY_BRUSH));
        return false;
    }
    const CSize size = image->GetSize();
    // The client rectangle with one edge moved onto the picture's: the margin on that side.
    const auto fillMargin = [dc, &client](LONG RECT::*edge, LONG at) {
        CRect margin = client;
        margin.*edge = at;
        dc->FillRect(&margin, CBrush::Stock(LTGRAY_BRUSH));
    };
    // The left and right margins span the full height and the top and bottom ones the full width,
    // so the corners are filled too; in the example the side margins run from -560 to 0 and from
    // 800 to 1360.
    if (client.Width() > size.cx) {
        fillMargin(&RECT::right, 0);
        fillMargin(&RECT::left, size.cx);
    }
    if (client.Height() > size.cy) {
        fillMargin(&RECT::bottom, 0);
        fillMargin(&RECT::top, size.cy);
    }
    DrawPictureThrough(dc, *image, palette, size);
    return true;
}

BOOL CFullScreenWnd::OnQueryNewPalette() {
    const CCorvane_paintDoc* document = CanvasDocument();
    if (!document || !document->m_pPalette) return FALSE;
    CDC dc;
    // The previous palette is selected back, so the DC ends as it began.
    CPalette* previous = dc.SelectPalette(document->m_pPalette.get(), FALSE);
    dc.RealizePalette();
    dc.SelectPalette(previous, FALSE);
    return TRUE;
}

void CFullScreenWnd::OnChar(UINT nChar, UINT repeatCount, UINT flags) {
    if (nChar == VK_ESCAPE) {
        // Posting lets the close run after this handler returns.
        PostMessage(WM_CLOSE);
        return;
    }
    CWnd::OnChar(nChar, repeatCount, flags);
}

void CFullScreenWnd::OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    // A box of the program's own, raised by a tool at work in this window, is no leaving it: the
    // window must outlive the tool's call.
    if (!IsWindowEnabled()) return;
    PostMessage(WM_CLOSE);
}

void CFullScreenWnd::OnLButtonDown(UINT /*flags*/, CPoint point) { PressTool(point); }

// The flag tells the tool whether a window holds the mouse capture.
void CFullScreenWnd::OnMouseMove(UINT /*flags*/, CPoint point) { MoveTool(point, GetCapture() != nullptr); }

void CFullScreenWnd::OnLButtonUp(UINT /*flags*/, CPoint point) { ReleaseTool(point, GetCapture() != nullptr); }

BOOL CFullScreenWnd::OnGesturePan(CPoint from, CPoint to, DWORD flags) {
    PanTool(from, to, flags);
    return TRUE;
}

BOOL CFullScreenWnd::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    const HCURSOR cursor = ToolCursor();
    // Returning TRUE keeps the default handling from replacing the cursor; a tool with no cursor
    // shows the arrow.
    SetCursor(cursor ? cursor : LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

void CFullScreenWnd::PostNcDestroy() {
    // The main window may have gone first, when the program ends with the window open.
    if (ShellFrame* frame = ShellFrame::MainWindow()) frame->RedrawViewErase();
    // The destructor clears s_pOpen; nothing may touch the object after this.
    delete this;
}

/*
 * Turns the view's window messages into drawing and tool work. Painting covers the whole window.
 * Mouse presses, moves, releases and pans go to the current tool, together with whether this view
 * holds the capture, and the six status panes follow the pointer. m_bTrackingLeave is shared by
 * mouse move, mouse leave and painting: it is true only while a leave notice is armed, and OnDraw
 * reads that as the pointer being inside.
 */
#include "paint/shell/Corvane_paintView.h"

#include "paint/shell/PaintToolAccess.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WinApp.h"

#include <algorithm>
#include <array>

int CCorvane_paintView::OnCreate(CREATESTRUCT* cs) {
    if (CScrollView::OnCreate(cs) == -1) return -1;
    ConfigureGestures();
    return 0;
}

void CCorvane_paintView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    if (PaintToolAccess* tools = Tools()) tools->RedrawView();
    UpdateWindow();
}

void CCorvane_paintView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    const CCorvane_paintDoc* document = GetDocument();
    const CSize size = document && document->m_pImage ? document->m_pImage->GetSize() : CSize();
    // Without a document or picture the size is zero, which clears the scroll range; otherwise the
    // sizes are set again only when the picture's size differs from the current total.
    if (!document || !document->m_pImage || !(size == GetTotalSize())) SetScrollSizes(MM_TEXT, size);
    CScrollView::OnUpdate(sender, hint, hintObject);
}

void CCorvane_paintView::PrepareCanvasDC(CDC* dc) const { const_cast<CCorvane_paintView*>(this)->OnPrepareDC(dc); }

void CCorvane_paintView::OnDraw(CDC* dc) {
    const CCorvane_paintDoc* document = GetDocument();
    if (document && document->m_pImage && document->m_pPalette) {
        const CSize size = document->m_pImage->GetSize();
        CRect client;
        GetClientRect(&client);
        // In logical units the client rectangle compares directly with picture pixels after
        // scrolling. For example, a 100-pixel-wide picture in a 300-pixel window gets grey from x
        // 100 to 300; the lower right corner is filled by both strips.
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
        DrawPicture(dc, *document);
        DrawToolMarks(dc);
    }
    // During a gesture the panes are left to OnGesturePan.
    if (!Gesturing()) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const CWnd* main = AfxGetMainWnd();
        UpdateStatusPanes(main && main->IsWindowEnabled() && m_bTrackingLeave, cursor);
    }
}

void CCorvane_paintView::OnLButtonDown(UINT /*flags*/, CPoint point) { PressTool(point); }

void CCorvane_paintView::OnLButtonDblClk(UINT flags, CPoint point) {
    // A double click that arrives while the capture is held is not pressed a second time.
    if (!GetCapture()) OnLButtonDown(flags, point);
}

void CCorvane_paintView::OnMouseMove(UINT /*flags*/, CPoint point) {
    MoveTool(point, GetCapture() == this);
    UpdateStatusPanes(TRUE, point);
    // The leave notice is armed on the first move after entering; OnMouseLeave clears the flag so
    // that the next move arms it again.
    if (!m_bTrackingLeave) m_bTrackingLeave = TrackMouseLeave() != FALSE;
}

void CCorvane_paintView::OnLButtonUp(UINT /*flags*/, CPoint point) { ReleaseTool(point, GetCapture() == this); }

void CCorvane_paintView::OnMouseLeave() {
    m_bTrackingLeave = false;
    UpdateStatusPanes(FALSE, POINT{});
}

BOOL CCorvane_paintView::OnGesturePan(CPoint from, CPoint to, DWORD flags) {
    // On the message flagged GF_END the panes are told the pointer is outside.
    if (PanTool(from, to, flags)) UpdateStatusPanes((flags & GF_END) == 0, to);
    return TRUE;
}

BOOL CCorvane_paintView::OnSetCursor(CWnd* /*wnd*/, UINT hitTest, UINT /*message*/) {
    const HCURSOR cursor = hitTest == HTCLIENT ? ToolCursor() : nullptr;
    SetCursor(cursor ? cursor : LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

void CCorvane_paintView::UpdateStatusPanes(BOOL inside, POINT client) {
    PaintToolAccess* tools = Tools();
    const CCorvane_paintDoc* document = GetDocument();
    const CDib8Bit* image = Image();
    if (!tools || !image) return;
    std::array<PALETTEENTRY, 256> entries{};
    int entryCount = 0;
    if (document->m_pPalette) {
        entryCount = std::min<int>(document->m_pPalette->GetEntryCount(), static_cast<int>(entries.size()));
        document->m_pPalette->GetPaletteEntries(0, static_cast<UINT>(entryCount), entries.data());
    }
    // The point is mapped to logical and then y-flipped picture coordinates, and only a point
    // inside the picture is looked up.
    const POINT p = FlipY(ClientToLogical(client));
    const CSize size = image->GetSize();
    const bool onPicture = inside && p.x >= 0 && p.x < size.cx && p.y >= 0 && p.y < size.cy;
    const int index = onPicture ? *image->GetPixelAddress(p.x, p.y) : 0;
    // While the palette turns, an index's colour changes with every tick.
    const bool colour = onPicture && tools->GetRotationStep() == 0 && index < entryCount;
    // With a 16-entry palette, index 200 shows "red = ?", while x, y and the index are still
    // given.
    const PALETTEENTRY entry = colour ? entries[static_cast<std::size_t>(index)] : PALETTEENTRY{};
    const auto text = [](const char* name, bool known, int value) {
        return known ? QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(value)
                     : QStringLiteral("%1 = ?").arg(QLatin1String(name));
    };
    const QString texts[kStatusPaneCount] = {
        text("x", onPicture, p.x),          text("y", onPicture, p.y),
        text("palette index( PI )", onPicture, index),
        text("red", colour, entry.peRed),   text("green", colour, entry.peGreen),
        text("blue", colour, entry.peBlue),
    };
    // A pane is written only when its text changes.
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        if (tools->GetPaneText(pane) != texts[pane]) tools->SetPaneText(pane, texts[pane]);
    }
}

#include "paint/shell/Corvane_paintView.h"

#include "lib/image/ImageHelpers.h"
#include "lib/system/WindowHelpers.h"
#include "paint/shell/PaintToolAccess.h"
#include "paint/shell/ToolCursors.h"
#include "paint/shell/UndoSnapshot.h"
#include "paint/tools/Nova.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SquiggleDib.h"
#include "paint/tools/TriangleFillDib.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/DebugOutput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

namespace {

// Rubber bands and pen segments repaint this far around what they touch.
constexpr int kBandMargin = 3;
// A first Triangle edge narrower and lower than this many device pixels is a click, not an edge.
constexpr int kShortestEdge = 10;
constexpr int kGesturePanning = 4;

}  // namespace

PaintToolAccess* CCorvane_paintView::Tools() { return dynamic_cast<PaintToolAccess*>(AfxGetMainWnd()); }

CNovaDib* CCorvane_paintView::CurrentStamp() {
    PaintToolAccess* tools = Tools();
    CNovaDib* stamp = tools ? tools->GetCurrentStamp() : nullptr;
    // A stamp whose build failed holds nothing to paste.
    return stamp && stamp->IsBuilt() && !stamp->IsEmpty() ? stamp : nullptr;
}

CSquiggleDib* CCorvane_paintView::Pen() {
    PaintToolAccess* tools = Tools();
    return tools ? dynamic_cast<CSquiggleDib*>(tools->GetToolDib(TOOL_PEN)) : nullptr;
}

CDib8Bit* CCorvane_paintView::Image() const {
    const CCorvane_paintDoc* document = GetDocument();
    return document && document->m_pImage && !document->m_pImage->IsEmpty() ? document->m_pImage.get() : nullptr;
}

CNovaDib* CCorvane_paintView::PlacedStamp() {
    if (m_pStampDib && m_pStampDib != CurrentStamp()) m_pStampDib = nullptr;
    return m_pStampDib;
}

int CCorvane_paintView::OnCreate(CREATESTRUCT* cs) {
    if (CScrollView::OnCreate(cs) == -1) return -1;
    // One-finger pans only, without gutter and inertia.
    const GESTURECONFIG configs[] = {
        {GID_ZOOM, 0, GC_ZOOM},
        {GID_ROTATE, 0, GC_ROTATE},
        {GID_PAN, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY,
         GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA},
        {GID_TWOFINGERTAP, 0, 1},
        {GID_PRESSANDTAP, 0, 1},
    };
    SetGestureConfig(configs, static_cast<UINT>(std::size(configs)));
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
    if (!document || !document->m_pImage || !(size == GetTotalSize())) SetScrollSizes(MM_TEXT, size);
    CScrollView::OnUpdate(sender, hint, hintObject);
}

POINT CCorvane_paintView::FlipY(POINT point) const {
    const CDib8Bit* image = Image();
    const int height = image ? image->GetSize().cy : 0;
    return {point.x, height - 1 - point.y};
}

CPoint CCorvane_paintView::ClientToLogical(POINT client) const {
    CDC dc;
    const_cast<CCorvane_paintView*>(this)->OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    return client;
}

CRect CCorvane_paintView::DeviceRect(const POINT* points, int count, int marginX, int marginY) const {
    const POINT first = FlipY(points[0]);
    CRect rect(first.x, first.y, first.x + 1, first.y + 1);
    for (int i = 1; i < count; ++i) {
        const POINT point = FlipY(points[i]);
        GrowRectToPoint(&rect, &point);
    }
    rect = CRect(rect.left - marginX, rect.top - marginY, rect.right + marginX, rect.bottom + marginY);
    CDC dc;
    const_cast<CCorvane_paintView*>(this)->OnPrepareDC(&dc);
    dc.LPtoDP(&rect);
    return rect;
}

void CCorvane_paintView::OnDraw(CDC* dc) {
    const CCorvane_paintDoc* document = GetDocument();
    if (document && document->m_pImage && document->m_pPalette) {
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
        dc->StretchDIBits(0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, image.GetPixelAddress(0, 0),
                          image.GetDrawInfo(), DIB_PAL_COLORS, SRCCOPY);
        dc->SelectPalette(previous, FALSE);

        if (const CNovaDib* stamp = PlacedStamp()) {
            const CSize stampSize = stamp->GetSize();
            const POINT corner{m_ptCurrent.x - stampSize.cx / 2,
                               m_ptCurrent.y - stampSize.cy + stampSize.cy / 2 + 1};
            stamp->DrawOutline(dc, &corner);
        }
        PaintToolAccess* tools = Tools();
        const CSquiggleDib* pen = Pen();
        const bool band = tools && (tools->GetToolType() == TOOL_TRIANGLE ||
                                    (tools->GetToolType() == TOOL_PEN && pen && pen->m_bStraightLine));
        if (band && m_nVertices >= 2) {
            std::array<POINT, 3> corners{};
            for (unsigned i = 0; i < std::min(m_nVertices, 3U); ++i) corners[i] = FlipY(m_ptVertex[i]);
            CPen wide(PS_SOLID, 3, RGB(180, 180, 180));
            CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
            CPen* previousPen = dc->SelectObject(&wide);
            const COLORREF previousBk = dc->SetBkColor(RGB(0, 0, 0));
            const int previousMode = dc->SetBkMode(OPAQUE);
            for (CPen* linePen : {&wide, &dotted}) {
                dc->SelectObject(linePen);
                dc->MoveTo(corners[0].x, corners[0].y);
                dc->LineTo(corners[1].x, corners[1].y);
                if (m_nVertices > 2) {
                    dc->LineTo(corners[2].x, corners[2].y);
                    dc->LineTo(corners[0].x, corners[0].y);
                }
            }
            dc->SelectObject(previousPen);
            dc->SetBkColor(previousBk);
            dc->SetBkMode(previousMode);
        }
    }
    if (m_nGestureState == 0) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const CWnd* main = AfxGetMainWnd();
        UpdateStatusPanes(main && main->IsWindowEnabled() && m_bTrackingLeave, cursor);
    }
}

void CCorvane_paintView::OnLButtonDown(UINT /*flags*/, CPoint point) {
    if (GetCapture() || m_nGestureState != 0) return;
    SetCapture();
    m_pStampDib = nullptr;
    StartTool(ClientToLogical(point), false);
}

void CCorvane_paintView::OnLButtonDblClk(UINT flags, CPoint point) {
    if (!GetCapture()) OnLButtonDown(flags, point);
}

void CCorvane_paintView::StartTool(CPoint point, bool gesture) {
    if (CNovaDib* stamp = CurrentStamp()) {
        m_ptCurrent = point;
        m_pStampDib = stamp;
        Invalidate(TRUE);
        return;
    }
    PaintToolAccess* tools = Tools();
    CDib8Bit* image = Image();
    if (!tools || !image) return;
    const POINT p = FlipY(point);
    if (tools->GetToolType() == TOOL_PEN) {
        const CSquiggleDib* pen = Pen();
        if (!pen) return;
        m_pen = StartPenColor(pen->m_nColorPhaseAngle, pen->m_bExploding != 0, pen->m_nZoomFactor,
                              pen->m_bSolidColor != 0, pen->m_bEraser != 0);
        if (pen->m_bStraightLine) {
            m_ptVertex[0] = m_ptVertex[1] = p;
            m_nVertices = 2;
            Invalidate(TRUE);
            return;
        }
        m_nVertices = 0;
        CNovaDib* brush = nullptr;
        CDib8Bit* work = nullptr;
        tools->GetPenBrushDibs(&brush, &work);
        DrawStroke(image, p.x, p.y, p.x, p.y, &m_pen.color, 1, 1, nullptr, brush, work);
        MarkChanged(p, p, brush);
        m_ptAnchor = p;
        Invalidate(TRUE);
        GetDocument()->SetModifiedFlag(TRUE);
    } else if (tools->GetToolType() == TOOL_TRIANGLE) {
        const CSize size = image->GetSize();
        if (m_nVertices >= 2) {
            POINT corner = p;
            ClampPointToImage(image, &corner);
            m_ptVertex[2] = corner;
            m_nVertices = 3;
            const CRect rect = DeviceRect(m_ptVertex, 3, kBandMargin, kBandMargin);
            InvalidateRect(&rect, FALSE);
            if (!gesture) UpdateWindow();
        } else if (p.x >= 0 && p.x < size.cx && p.y >= 0 && p.y < size.cy) {
            m_ptVertex[0] = m_ptVertex[1] = p;
            m_nVertices = 2;
        }
    }
}

void CCorvane_paintView::OnMouseMove(UINT /*flags*/, CPoint point) {
    if (GetCapture() == this) TrackTool(ClientToLogical(point));
    UpdateStatusPanes(TRUE, point);
    if (!m_bTrackingLeave) m_bTrackingLeave = TrackMouseLeave() != FALSE;
}

void CCorvane_paintView::TrackTool(CPoint point) {
    if (PlacedStamp()) {
        m_ptCurrent = point;
        Invalidate(TRUE);
        UpdateWindow();
        return;
    }
    PaintToolAccess* tools = Tools();
    CDib8Bit* image = Image();
    if (!tools || !image) return;
    const CSquiggleDib* pen = Pen();
    const ToolType tool = tools->GetToolType();
    if (tool == TOOL_PEN && pen && !pen->m_bStraightLine) {
        const POINT p = FlipY(point);
        CNovaDib* brush = nullptr;
        CDib8Bit* work = nullptr;
        tools->GetPenBrushDibs(&brush, &work);
        DrawStroke(image, m_ptAnchor.x, m_ptAnchor.y, p.x, p.y, &m_pen.color, m_pen.pixelsPerColor, m_pen.step,
                   &m_pen.count, brush, work);
        MarkChanged(m_ptAnchor, p, brush);
        POINT ends[2] = {m_ptAnchor, p};
        m_ptAnchor = p;
        for (POINT& end : ends) ClampPointToImage(image, &end);
        const CSize margin = brush ? brush->GetSize() : CSize(kBandMargin, kBandMargin);
        const CRect rect = DeviceRect(ends, 2, margin.cx, margin.cy);
        InvalidateRect(&rect, FALSE);
        UpdateWindow();
        GetDocument()->SetModifiedFlag(TRUE);
    } else if ((tool == TOOL_TRIANGLE || (tool == TOOL_PEN && pen)) && m_nVertices > 0) {
        POINT p = FlipY(point);
        ClampPointToImage(image, &p);
        POINT& moved = m_ptVertex[m_nVertices - 1];
        // The first corner, the moved one before and after, and with three the second one.
        POINT touched[4] = {m_ptVertex[0], moved, p, m_ptVertex[1]};
        moved = p;
        const CRect rect = DeviceRect(touched, m_nVertices > 2 ? 4 : 3, kBandMargin, kBandMargin);
        InvalidateRect(&rect, FALSE);
        UpdateWindow();
    }
}

void CCorvane_paintView::OnLButtonUp(UINT /*flags*/, CPoint point) {
    if (GetCapture() == this) {
        ReleaseCapture();
        FinishTool(ClientToLogical(point), false);
    }
    m_pStampDib = nullptr;
}

void CCorvane_paintView::FinishTool(CPoint point, bool gesture) {
    CDib8Bit* image = Image();
    PaintToolAccess* tools = Tools();
    if (!image || !tools) return;
    if (CurrentStamp()) {
        if (const CNovaDib* stamp = PlacedStamp()) PasteStamp(*stamp, point);
        return;
    }
    if (tools->GetToolType() == TOOL_PEN) {
        const CSquiggleDib* pen = Pen();
        if (pen && pen->m_bStraightLine && m_nVertices >= 2) {
            CNovaDib* brush = nullptr;
            CDib8Bit* work = nullptr;
            tools->GetPenBrushDibs(&brush, &work);
            DrawStroke(image, m_ptVertex[0].x, m_ptVertex[0].y, m_ptVertex[1].x, m_ptVertex[1].y, &m_pen.color,
                       m_pen.pixelsPerColor, m_pen.step, &m_pen.count, brush, work);
            MarkChanged(m_ptVertex[0], m_ptVertex[1], brush);
            Invalidate(TRUE);
            GetDocument()->SetModifiedFlag(TRUE);
            m_nVertices = 0;
        }
        CommitChange();
    } else if (tools->GetToolType() == TOOL_BUCKET) {
        FillBucket(FlipY(point), gesture);
    } else if (tools->GetToolType() == TOOL_TRIANGLE) {
        FinishTriangle(FlipY(point), gesture);
    }
}

CBucketFillDib* CCorvane_paintView::FillPattern(ToolType tool) {
    PaintToolAccess* tools = Tools();
    auto* pattern = dynamic_cast<CBucketFillDib*>(tools->GetToolDib(tool));
    // A pattern file that could not be read is said so, rather than filling nothing.
    if (const CNova* window = tools->GetToolWindow(tool); !pattern && window && window->PatternFailed()) {
        window->ReportPatternFailure();
    }
    return pattern;
}

void CCorvane_paintView::FillBucket(POINT point, bool gesture) {
    CBucketFillDib* pattern = FillPattern(TOOL_BUCKET);
    if (!pattern) return;
    PaintToolAccess* tools = Tools();
    const CWaitCursor wait;
    auto* work = dynamic_cast<CDib8Bit*>(tools->GetToolScratchDib(TOOL_BUCKET));
    const auto start = std::chrono::steady_clock::now();
    RECT changed{};
    const int result = pattern->DrawOnDib(Image(), work, &point, &changed);
    if (!gesture) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        OutputDebugString("pBucketFillDib->DrawOnDib time = " + std::to_string(elapsed) + " milliseconds\n");
    }
    if (result != 0) return;
    MarkArea(changed);
    Invalidate(TRUE);
    CommitChange();
}

void CCorvane_paintView::FillTriangle(bool gesture) {
    auto* pattern = dynamic_cast<CTriangleFillDib*>(FillPattern(TOOL_TRIANGLE));
    if (!pattern) return;
    PaintToolAccess* tools = Tools();
    auto* work = dynamic_cast<CDib8Bit*>(tools->GetToolScratchDib(TOOL_TRIANGLE));
    RECT changed{};
    if (SideSweep(pattern, pattern->m_nFillPattern, pattern->m_nColorPhaseAngle, pattern->m_nZoomFactor,
                  &m_ptVertex[0], &m_ptVertex[1], &m_ptVertex[2]) != 0 ||
        TriangleFill(pattern, Image(), work, &m_ptVertex[0], &m_ptVertex[1], &m_ptVertex[2], &changed) != 0) {
        return;
    }
    MarkArea(changed);
    if (gesture) Invalidate(TRUE);
    CommitChange();
}

void CCorvane_paintView::PasteStamp(const CNovaDib& stamp, CPoint point) {
    CDib8Bit& image = *Image();
    const CSize size = stamp.GetSize();
    const BYTE key = stamp.TransparentValue();
    const int left = point.x - size.cx / 2;
    const int bottom = image.GetSize().cy - 1 - (point.y + size.cy / 2);
    image.CopyTransparent(left, bottom, size.cx, size.cy, &stamp, 0, 0, &key);
    GetDocument()->m_changedTiles.Mark(image.GetSize().cx, image.GetSize().cy,
                                       RECT{left, bottom, left + size.cx, bottom + size.cy});
    Invalidate(TRUE);
    CommitChange();
}

void CCorvane_paintView::FinishTriangle(POINT point, bool gesture) {
    if (m_nVertices == 0) return;
    // A first edge is kept as it is when a gesture ends.
    if (gesture && m_nVertices < 3) return;
    ClampPointToImage(Image(), &point);
    CRect rect = DeviceRect(m_ptVertex, static_cast<int>(m_nVertices), kBandMargin, kBandMargin);
    InvalidateRect(&rect, FALSE);
    if (m_nVertices == 2) {
        m_ptVertex[1] = point;
        const CRect edge = DeviceRect(m_ptVertex, 2, 0, 0);
        if (edge.Width() < kShortestEdge && edge.Height() < kShortestEdge) m_nVertices = 0;
        rect = DeviceRect(m_ptVertex, 2, kBandMargin, kBandMargin);
    } else {
        m_ptVertex[2] = point;
        m_nVertices = 0;
        rect = DeviceRect(m_ptVertex, 3, kBandMargin, kBandMargin);
        InvalidateRect(&rect, FALSE);
        FillTriangle(gesture);
        return;
    }
    InvalidateRect(&rect, FALSE);
}

void CCorvane_paintView::MarkChanged(POINT from, POINT to, const CNovaDib* brush) {
    const CSize size = Image()->GetSize();
    // The brush is stamped around each point of the line; without one the line is one pixel wide.
    const CSize margin = brush ? brush->GetSize() : CSize(1, 1);
    GetDocument()->m_changedTiles.MarkSegment(size.cx, size.cy, from, to, margin.cx, margin.cy);
}

void CCorvane_paintView::MarkArea(const RECT& area) {
    const CSize size = Image()->GetSize();
    GetDocument()->m_changedTiles.Mark(size.cx, size.cy, area);
}

void CCorvane_paintView::CommitChange() {
    CCorvane_paintDoc* document = GetDocument();
    const CDib8Bit* image = Image();
    if (!document || !image) return;
    const CDibFifo* ring = document->m_pUndo.get();
    const auto* shown = ring ? static_cast<const CUndoSnapshot*>(ring->GetAt(document->m_nUndoPos)) : nullptr;
    if (shown && shown->Matches(*image, &document->m_changedTiles)) {
        // Nothing changed where the marks say: they must not stand for a later change elsewhere.
        document->m_changedTiles.Clear();
        return;
    }
    document->SetModifiedFlag(TRUE);
    if (PaintToolAccess* tools = Tools()) tools->PushUndoSnapshot();
}

void CCorvane_paintView::OnMouseLeave() {
    m_bTrackingLeave = false;
    UpdateStatusPanes(FALSE, POINT{});
}

BOOL CCorvane_paintView::OnGesturePan(CPoint from, CPoint to, DWORD flags) {
    if (!Image()) return TRUE;
    const CPoint start = ClientToLogical(from);
    const CPoint current = ClientToLogical(to);
    if (flags & GF_BEGIN) {
        m_pStampDib = nullptr;
        // A mouse operation in progress is dropped.
        if (GetCapture() == this) {
            ReleaseCapture();
            Invalidate(TRUE);
        }
        m_nGestureState = kGesturePanning;
        StartTool(start, true);
    }
    const bool panning = m_nGestureState == kGesturePanning;
    if (panning && !(from == to)) TrackTool(current);
    if (panning && (flags & GF_END)) {
        FinishTool(current, true);
        m_pStampDib = nullptr;
        m_nGestureState = 0;
    }
    if (panning) {
        UpdateStatusPanes((flags & GF_END) == 0, to);
    } else {
        m_nGestureState = 0;
    }
    return TRUE;
}

BOOL CCorvane_paintView::OnSetCursor(CWnd* /*wnd*/, UINT hitTest, UINT /*message*/) {
    HCURSOR cursor = nullptr;
    PaintToolAccess* tools = Tools();
    if (hitTest == HTCLIENT && tools) {
        switch (tools->GetToolType()) {
        case TOOL_NOVA: cursor = LoadToolCursor(IDC_NOVA_CURSOR); break;
        case TOOL_NEUTRON_STAR: cursor = LoadToolCursor(IDC_NEUTRON_STAR_CURSOR); break;
        case TOOL_SOL: cursor = LoadToolCursor(IDC_SOL_CURSOR); break;
        case TOOL_PEN: {
            CNova* window = tools->GetToolWindow(TOOL_PEN);
            const bool eraser = window && window->GetSideBar().IsDlgButtonChecked(IDC_ERASER) == BST_CHECKED;
            cursor = LoadToolCursor(eraser ? IDC_ERASER_CURSOR : IDC_PEN_CURSOR);
            break;
        }
        case TOOL_BLACK_HOLE: cursor = LoadToolCursor(IDC_BLACK_HOLE_CURSOR); break;
        case TOOL_TRIANGLE: cursor = LoadToolCursor(IDC_TRIANGLE_CURSOR); break;
        case TOOL_BUCKET: cursor = LoadToolCursor(IDC_BUCKET_CURSOR); break;
        }
    }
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
    const POINT p = FlipY(ClientToLogical(client));
    const CSize size = image->GetSize();
    const bool onPicture = inside && p.x >= 0 && p.x < size.cx && p.y >= 0 && p.y < size.cy;
    const int index = onPicture ? *image->GetPixelAddress(p.x, p.y) : 0;
    // While the palette turns, an index's colour changes with every tick.
    const bool colour = onPicture && tools->GetRotationStep() == 0 && index < entryCount;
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
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        if (tools->GetPaneText(pane) != texts[pane]) tools->SetPaneText(pane, texts[pane]);
    }
}

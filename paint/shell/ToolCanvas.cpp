/*
 * Runs the painting tools: mouse presses, moves and releases, and one-finger pans through PanTool,
 * all lead to StartTool, TrackTool and FinishTool, which act by the current tool type; a usable
 * stamp comes before any tool. Points are flipped to the image's bottom-up rows before drawing.
 * Each change marks the tiles it touched in the document's changed-tile set and invalidates the
 * device rectangle around it. CommitChange then drops the marks when the picture still matches the
 * shown undo snapshot, or else pushes a new snapshot through the main frame. The vertices, pen
 * anchor and colour state, placed stamp and gesture state carry a tool between calls.
 */
#include "paint/shell/ToolCanvas.h"

#include "lib/image/ImageHelpers.h"
#include "lib/system/WindowHelpers.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/PaintToolAccess.h"
#include "paint/shell/PictureDrawing.h"
#include "paint/shell/ToolCursors.h"
#include "paint/shell/UndoSnapshot.h"
#include "paint/tools/Nova.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SquiggleDib.h"
#include "paint/tools/TriangleFillDib.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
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
// The gesture state while a pan drives a tool; 0 is none, and any other value makes PressTool
// ignore the mouse.
constexpr int kGesturePanning = 4;

}  // namespace

void ToolCanvas::ConfigureGestures() {
    const GESTURECONFIG configs[] = {
        {GID_ZOOM, 0, GC_ZOOM},
        {GID_ROTATE, 0, GC_ROTATE},
        {GID_PAN, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY,
         GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA},
        {GID_TWOFINGERTAP, 0, 1},
        {GID_PRESSANDTAP, 0, 1},
    };
    CanvasWindow().SetGestureConfig(configs, static_cast<UINT>(std::size(configs)));
}

// The main window must implement PaintToolAccess; otherwise this is null, and the tool entry
// points return early.
PaintToolAccess* ToolCanvas::Tools() { return dynamic_cast<PaintToolAccess*>(AfxGetMainWnd()); }

CNovaDib* ToolCanvas::CurrentStamp() {
    PaintToolAccess* tools = Tools();
    CNovaDib* stamp = tools ? tools->GetCurrentStamp() : nullptr;
    // A stamp whose build failed holds nothing to paste.
    return stamp && stamp->IsBuilt() && !stamp->IsEmpty() ? stamp : nullptr;
}

CSquiggleDib* ToolCanvas::Pen() {
    PaintToolAccess* tools = Tools();
    return tools ? dynamic_cast<CSquiggleDib*>(tools->GetToolDib(TOOL_PEN)) : nullptr;
}

CDib8Bit* ToolCanvas::Image() const {
    const CCorvane_paintDoc* document = CanvasDocument();
    // Null for no document, no image or an empty one, so the entry points return before drawing on
    // an empty picture.
    return document && document->m_pImage && !document->m_pImage->IsEmpty() ? document->m_pImage.get() : nullptr;
}

CNovaDib* ToolCanvas::PlacedStamp() {
    // Forgets the placed stamp once the current stamp is another one or no longer usable, so a
    // stale stamp is neither outlined nor pasted.
    if (m_pStampDib && m_pStampDib != CurrentStamp()) m_pStampDib = nullptr;
    return m_pStampDib;
}

POINT ToolCanvas::FlipY(POINT point) const {
    const CDib8Bit* image = Image();
    const int height = image ? image->GetSize().cy : 0;
    // Image rows count from the bottom: with a height of 100, y 0 becomes row 99 and back again,
    // since the mapping is its own inverse.
    return {point.x, height - 1 - point.y};
}

CPoint ToolCanvas::ClientToLogical(POINT client) const {
    CDC dc;
    // A device context prepared as the canvas paints gives the same mapping the picture is drawn
    // with.
    PrepareCanvasDC(&dc);
    dc.DPtoLP(&client);
    return client;
}

CRect ToolCanvas::DeviceRect(const POINT* points, int count, int marginX, int marginY) const {
    const POINT first = FlipY(points[0]);
    // Starts as the one-pixel box of the first point; FlipY turns image rows back into logical y
    // before the box goes to device units.
    CRect rect(first.x, first.y, first.x + 1, first.y + 1);
    for (int i = 1; i < count; ++i) {
        const POINT point = FlipY(points[i]);
        GrowRectToPoint(&rect, &point);
    }
    rect = CRect(rect.left - marginX, rect.top - marginY, rect.right + marginX, rect.bottom + marginY);
    CDC dc;
    PrepareCanvasDC(&dc);
    dc.LPtoDP(&rect);
    return rect;
}

void ToolCanvas::DrawPicture(CDC* dc, const CCorvane_paintDoc& document) {
    DrawPictureThrough(dc, *document.m_pImage, document.m_pPalette.get(), document.m_pImage->GetSize());
}

void ToolCanvas::DrawToolMarks(CDC* dc) {
    if (const CNovaDib* stamp = PlacedStamp()) {
        const CSize stampSize = stamp->GetSize();
        // Centres the outline on the point: a 9 x 9 stamp at (20, 20) gets its corner at (16, 16).
        const POINT corner{m_ptCurrent.x - stampSize.cx / 2, m_ptCurrent.y - stampSize.cy + stampSize.cy / 2 + 1};
        stamp->DrawOutline(dc, &corner);
    }
    PaintToolAccess* tools = Tools();
    const CSquiggleDib* pen = Pen();
    const bool band = tools && (tools->GetToolType() == TOOL_TRIANGLE ||
                                (tools->GetToolType() == TOOL_PEN && pen && pen->m_bStraightLine));
    // The rubber band shows for the triangle and the straight-line pen, and only once two vertices
    // exist.
    if (!band || m_nVertices < 2) return;
    std::array<POINT, 3> corners{};
    for (unsigned i = 0; i < std::min(m_nVertices, 3U); ++i) corners[i] = FlipY(m_ptVertex[i]);
    // A wide grey line with a white dotted one over it, on an opaque black background, so the band
    // stays visible on any colour.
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

void ToolCanvas::PressTool(CPoint client) {
    // Ignored while some window holds the mouse capture or a gesture drives the tool.
    if (CWnd::GetCapture() || m_nGestureState != 0) return;
    CanvasWindow().SetCapture();
    m_pStampDib = nullptr;
    StartTool(ClientToLogical(client), false);
}

void ToolCanvas::StartTool(CPoint point, bool gesture) {
    CWnd& window = CanvasWindow();
    // A usable stamp comes before the tool: the press only places its outline, and the paste waits
    // for the release.
    if (CNovaDib* stamp = CurrentStamp()) {
        m_ptCurrent = point;
        m_pStampDib = stamp;
        window.Invalidate(TRUE);
        return;
    }
    PaintToolAccess* tools = Tools();
    CDib8Bit* image = Image();
    if (!tools || !image) return;
    const POINT p = FlipY(point);
    if (tools->GetToolType() == TOOL_PEN) {
        const CSquiggleDib* pen = Pen();
        if (!pen) return;
        // Each stroke starts its colour sequence anew from the pen's settings.
        m_pen = StartPenColor(pen->m_nColorPhaseAngle, pen->m_bExploding != 0, pen->m_nZoomFactor,
                              pen->m_bSolidColor != 0, pen->m_bEraser != 0);
        if (pen->m_bStraightLine) {
            // A straight line only sets both ends here; it is drawn at the release.
            m_ptVertex[0] = m_ptVertex[1] = p;
            m_nVertices = 2;
            window.Invalidate(TRUE);
            return;
        }
        m_nVertices = 0;
        CNovaDib* brush = nullptr;
        CDib8Bit* work = nullptr;
        tools->GetPenBrushDibs(&brush, &work);
        // A freehand stroke draws its first point at once, so a click without movement still
        // leaves a mark.
        DrawStroke(image, p.x, p.y, p.x, p.y, &m_pen.color, 1, 1, nullptr, brush, work);
        MarkChanged(p, p, brush);
        m_ptAnchor = p;
        window.Invalidate(TRUE);
        CanvasDocument()->SetModifiedFlag(TRUE);
    } else if (tools->GetToolType() == TOOL_TRIANGLE) {
        const CSize size = image->GetSize();
        // With an edge already kept from an earlier press and release, this press places the third
        // corner, clamped into the image; otherwise a press inside the image starts the first
        // edge, and one outside starts nothing.
        if (m_nVertices >= 2) {
            POINT corner = p;
            ClampPointToImage(image, &corner);
            m_ptVertex[2] = corner;
            m_nVertices = 3;
            const CRect rect = DeviceRect(m_ptVertex, 3, kBandMargin, kBandMargin);
            window.InvalidateRect(&rect, FALSE);
            // Only the mouse paints the band at once; a gesture leaves the invalid region for the
            // next paint.
            if (!gesture) window.UpdateWindow();
        } else if (p.x >= 0 && p.x < size.cx && p.y >= 0 && p.y < size.cy) {
            m_ptVertex[0] = m_ptVertex[1] = p;
            m_nVertices = 2;
        }
    }
}

void ToolCanvas::MoveTool(CPoint client, bool captured) {
    // Moves without the capture, such as hovering, change nothing.
    if (captured) TrackTool(ClientToLogical(client));
}

void ToolCanvas::TrackTool(CPoint point) {
    CWnd& window = CanvasWindow();
    // Dragging a placed stamp repaints the whole window at each move.
    if (PlacedStamp()) {
        m_ptCurrent = point;
        window.Invalidate(TRUE);
        window.UpdateWindow();
        return;
    }
    PaintToolAccess* tools = Tools();
    CDib8Bit* image = Image();
    if (!tools || !image) return;
    const CSquiggleDib* pen = Pen();
    const ToolType tool = tools->GetToolType();
    // Freehand: the stroke runs from the anchor to the new point and carries on the pen's colour
    // count, then the anchor moves on.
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
        // The ends are clamped only for the repaint rectangle; the stroke was drawn with the
        // points as they came.
        for (POINT& end : ends) ClampPointToImage(image, &end);
        // The brush's size is the margin around the segment; without a brush the band margin is
        // used.
        const CSize margin = brush ? brush->GetSize() : CSize(kBandMargin, kBandMargin);
        const CRect rect = DeviceRect(ends, 2, margin.cx, margin.cy);
        window.InvalidateRect(&rect, FALSE);
        window.UpdateWindow();
        CanvasDocument()->SetModifiedFlag(TRUE);
    } else if ((tool == TOOL_TRIANGLE || (tool == TOOL_PEN && pen)) && m_nVertices > 0) {
        POINT p = FlipY(point);
        ClampPointToImage(image, &p);
        POINT& moved = m_ptVertex[m_nVertices - 1];
        // The first corner, the moved one before and after, and with three the second one.
        POINT touched[4] = {m_ptVertex[0], moved, p, m_ptVertex[1]};
        moved = p;
        // Covering both the old and the new position of the moved vertex erases the old band as
        // the new one is drawn.
        const CRect rect = DeviceRect(touched, m_nVertices > 2 ? 4 : 3, kBandMargin, kBandMargin);
        window.InvalidateRect(&rect, FALSE);
        window.UpdateWindow();
    }
}

void ToolCanvas::ReleaseTool(CPoint client, bool captured) {
    if (captured) {
        // Only a captured button finishes the tool; the placed stamp is dropped either way.
        CWnd::ReleaseCapture();
        FinishTool(ClientToLogical(client), false);
    }
    m_pStampDib = nullptr;
}

void ToolCanvas::FinishTool(CPoint point, bool gesture) {
    CDib8Bit* image = Image();
    PaintToolAccess* tools = Tools();
    if (!image || !tools) return;
    // While a stamp is usable, the release pastes it only when the press placed it, and no tool
    // runs.
    if (CurrentStamp()) {
        if (const CNovaDib* stamp = PlacedStamp()) PasteStamp(*stamp, point);
        return;
    }
    if (tools->GetToolType() == TOOL_PEN) {
        const CSquiggleDib* pen = Pen();
        // The straight line is drawn from end to end now, then its vertices are forgotten.
        if (pen && pen->m_bStraightLine && m_nVertices >= 2) {
            CNovaDib* brush = nullptr;
            CDib8Bit* work = nullptr;
            tools->GetPenBrushDibs(&brush, &work);
            DrawStroke(image, m_ptVertex[0].x, m_ptVertex[0].y, m_ptVertex[1].x, m_ptVertex[1].y, &m_pen.color,
                       m_pen.pixelsPerColor, m_pen.step, &m_pen.count, brush, work);
            MarkChanged(m_ptVertex[0], m_ptVertex[1], brush);
            CanvasWindow().Invalidate(TRUE);
            CanvasDocument()->SetModifiedFlag(TRUE);
            m_nVertices = 0;
        }
        // Freehand strokes and straight lines both end here; nothing reaches the undo ring while
        // they are being drawn.
        CommitChange();
    } else if (tools->GetToolType() == TOOL_BUCKET) {
        FillBucket(FlipY(point), gesture);
    } else if (tools->GetToolType() == TOOL_TRIANGLE) {
        FinishTriangle(FlipY(point), gesture);
    }
}

CBucketFillDib* ToolCanvas::FillPattern(ToolType tool) {
    PaintToolAccess* tools = Tools();
    auto* pattern = dynamic_cast<CBucketFillDib*>(tools->GetToolDib(tool));
    // A pattern file that could not be read is said so, rather than filling nothing.
    if (const CNova* window = tools->GetToolWindow(tool); !pattern && window && window->PatternFailed()) {
        window->ReportPatternFailure();
    }
    return pattern;
}

void ToolCanvas::FillBucket(POINT point, bool gesture) {
    CBucketFillDib* pattern = FillPattern(TOOL_BUCKET);
    if (!pattern) return;
    PaintToolAccess* tools = Tools();
    // The fill can take long enough to need a wait cursor; only mouse fills log their time to the
    // debugger.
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
    // A nonzero result leaves no marks and no undo step.
    if (result != 0) return;
    MarkArea(changed);
    CanvasWindow().Invalidate(TRUE);
    // A fill takes an undo step without the comparison that CommitChange makes.
    TakeUndoStep();
}

void ToolCanvas::FillTriangle(bool gesture) {
    auto* pattern = dynamic_cast<CTriangleFillDib*>(FillPattern(TOOL_TRIANGLE));
    if (!pattern) return;
    PaintToolAccess* tools = Tools();
    auto* work = dynamic_cast<CDib8Bit*>(tools->GetToolScratchDib(TOOL_TRIANGLE));
    RECT changed{};
    // If either step fails, the fill ends with nothing marked or stored.
    if (SideSweep(pattern, pattern->m_nFillPattern, pattern->m_nColorPhaseAngle, pattern->m_nZoomFactor,
                  &m_ptVertex[0], &m_ptVertex[1], &m_ptVertex[2]) != 0 ||
        TriangleFill(pattern, Image(), work, &m_ptVertex[0], &m_ptVertex[1], &m_ptVertex[2], &changed) != 0) {
        return;
    }
    MarkArea(changed);
    if (gesture) CanvasWindow().Invalidate(TRUE);
    TakeUndoStep();
}

void ToolCanvas::PasteStamp(const CNovaDib& stamp, CPoint point) {
    CDib8Bit& image = *Image();
    const CSize size = stamp.GetSize();
    // Stamp pixels of this value are not copied.
    const BYTE key = stamp.TransparentValue();
    const int left = point.x - size.cx / 2;
    // The stamp is centred on the point: in a picture 100 rows high, a 9 x 9 stamp at y 20 covers
    // rows 75 to 83, which are y 24 down to 16.
    const int bottom = image.GetSize().cy - 1 - (point.y + size.cy / 2);
    image.CopyTransparent(left, bottom, size.cx, size.cy, &stamp, 0, 0, &key);
    // Mark clips the stamp's box to the picture, so a stamp hanging over the edge marks only tiles
    // inside it.
    CanvasDocument()->m_changedTiles.Mark(image.GetSize().cx, image.GetSize().cy,
                                          RECT{left, bottom, left + size.cx, bottom + size.cy});
    CanvasWindow().Invalidate(TRUE);
    CommitChange();
}

void ToolCanvas::FinishTriangle(POINT point, bool gesture) {
    if (m_nVertices == 0) return;
    // A first edge is kept as it is when a gesture ends.
    if (gesture && m_nVertices < 3) return;
    CWnd& window = CanvasWindow();
    ClampPointToImage(Image(), &point);
    // The band as it was is invalidated first, so it gets erased.
    CRect rect = DeviceRect(m_ptVertex, static_cast<int>(m_nVertices), kBandMargin, kBandMargin);
    window.InvalidateRect(&rect, FALSE);
    if (m_nVertices == 2) {
        m_ptVertex[1] = point;
        const CRect edge = DeviceRect(m_ptVertex, 2, 0, 0);
        // Measured in device units, so the same drag keeps or drops the edge depending on the
        // canvas's mapping.
        if (edge.Width() < kShortestEdge && edge.Height() < kShortestEdge) m_nVertices = 0;
        rect = DeviceRect(m_ptVertex, 2, kBandMargin, kBandMargin);
    } else {
        m_ptVertex[2] = point;
        // The count is cleared before the fill, so the band is not drawn again over the filled
        // triangle.
        m_nVertices = 0;
        rect = DeviceRect(m_ptVertex, 3, kBandMargin, kBandMargin);
        window.InvalidateRect(&rect, FALSE);
        FillTriangle(gesture);
        return;
    }
    window.InvalidateRect(&rect, FALSE);
}

void ToolCanvas::MarkChanged(POINT from, POINT to, const CNovaDib* brush) {
    const CSize size = Image()->GetSize();
    // The brush is stamped around each point of the line; without one the line is one pixel wide.
    const CSize margin = brush ? brush->GetSize() : CSize(1, 1);
    CanvasDocument()->m_changedTiles.MarkSegment(size.cx, size.cy, from, to, margin.cx, margin.cy);
}

void ToolCanvas::MarkArea(const RECT& area) {
    const CSize size = Image()->GetSize();
    CanvasDocument()->m_changedTiles.Mark(size.cx, size.cy, area);
}

void ToolCanvas::CommitChange() {
    CCorvane_paintDoc* document = CanvasDocument();
    const CDib8Bit* image = Image();
    if (!document || !image) return;
    const CDibFifo* ring = document->m_pUndo.get();
    // The snapshot at the current undo position is what the picture is compared with, only over
    // the marked tiles.
    const auto* shown = ring ? static_cast<const CUndoSnapshot*>(ring->GetAt(document->m_nUndoPos)) : nullptr;
    if (shown && shown->Matches(*image, &document->m_changedTiles)) {
        // Nothing changed where the marks say: they must not stand for a later change elsewhere.
        document->m_changedTiles.Clear();
        return;
    }
    TakeUndoStep();
}

void ToolCanvas::TakeUndoStep() {
    CCorvane_paintDoc* document = CanvasDocument();
    if (!document) return;
    // The document is marked modified before the main frame stores the snapshot.
    document->SetModifiedFlag(TRUE);
    if (PaintToolAccess* tools = Tools()) tools->PushUndoSnapshot();
}

bool ToolCanvas::PanTool(CPoint from, CPoint to, DWORD flags) {
    if (!Image()) return false;
    const CPoint start = ClientToLogical(from);
    const CPoint current = ClientToLogical(to);
    // A pan's start drops any placed stamp and any mouse drag under way, then starts the tool at
    // the pan's start point.
    if (flags & GF_BEGIN) {
        m_pStampDib = nullptr;
        // A mouse operation in progress is dropped.
        if (CWnd::GetCapture() == &CanvasWindow()) {
            CWnd::ReleaseCapture();
            CanvasWindow().Invalidate(TRUE);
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
    // Any other gesture state is reset, and false tells the caller that the pan drove no tool.
    if (!panning) m_nGestureState = 0;
    return panning;
}

HCURSOR ToolCanvas::ToolCursor() {
    PaintToolAccess* tools = Tools();
    if (!tools) return nullptr;
    switch (tools->GetToolType()) {
    case TOOL_NOVA: return LoadToolCursor(IDC_NOVA_CURSOR);
    case TOOL_NEUTRON_STAR: return LoadToolCursor(IDC_NEUTRON_STAR_CURSOR);
    case TOOL_SOL: return LoadToolCursor(IDC_SOL_CURSOR);
    case TOOL_PEN: {
        CNova* window = tools->GetToolWindow(TOOL_PEN);
        // The pen's cursor follows the eraser box on the pen window's side bar, not the pen's own
        // eraser field.
        const bool eraser = window && window->GetSideBar().IsDlgButtonChecked(IDC_ERASER) == BST_CHECKED;
        return LoadToolCursor(eraser ? IDC_ERASER_CURSOR : IDC_PEN_CURSOR);
    }
    case TOOL_BLACK_HOLE: return LoadToolCursor(IDC_BLACK_HOLE_CURSOR);
    case TOOL_TRIANGLE: return LoadToolCursor(IDC_TRIANGLE_CURSOR);
    case TOOL_BUCKET: return LoadToolCursor(IDC_BUCKET_CURSOR);
    default: return nullptr;
    }
}

#pragma once
// A window that shows the picture at 1:1 and turns the mouse and one-finger pans into the work
// of the current drawing tool: the view and the full-screen window. It holds the state of the
// one operation in progress; the tools are the main frame's, the picture the document's.

#include "paint/tools/PenStroke.h"
#include "paint/tools/ToolType.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/WindowDefs.h"

class CBucketFillDib;
class CCorvane_paintDoc;
class CDC;
class CDib8Bit;
class CNovaDib;
class CSquiggleDib;
class CWnd;
class PaintToolAccess;

class ToolCanvas {
public:
    virtual ~ToolCanvas() = default;

    // Image rows count from the bottom: y becomes imageHeight - 1 - y, both ways.
    POINT FlipY(POINT point) const;

    // The Triangle's corners or the ends of the Pen's straight line, in image coordinates, and
    // how many of them are set (0, 2 or 3). The frame and the document clear the count.
    POINT m_ptVertex[3]{};
    unsigned m_nVertices = 0;

protected:
    // The window itself, its document, and the mapping of its device context: logical
    // coordinates are the picture's, its top row at y = 0.
    virtual CWnd& CanvasWindow() = 0;
    virtual CCorvane_paintDoc* CanvasDocument() const = 0;
    virtual void PrepareCanvasDC(CDC* dc) const = 0;

    // One-finger pans only, without gutter and inertia.
    void ConfigureGestures();
    // The main frame's tools; null when the main window provides none.
    static PaintToolAccess* Tools();
    // The tool's cursor, or null for the arrow.
    static HCURSOR ToolCursor();
    // The picture at logical (0, 0) through the document palette.
    static void DrawPicture(CDC* dc, const CCorvane_paintDoc& document);
    CDib8Bit* Image() const;
    CPoint ClientToLogical(POINT client) const;

    // The mouse, client points: a press takes the capture unless a window holds it or a pan
    // runs; moves and the release act only while captured says the press's capture holds.
    void PressTool(CPoint client);
    void MoveTool(CPoint client, bool captured);
    void ReleaseTool(CPoint client, bool captured);
    // One step of a pan, client points; true while a pan was in progress at this step.
    bool PanTool(CPoint from, CPoint to, DWORD flags);
    // The outline of the stamp being placed and the rubber band, over the picture.
    void DrawToolMarks(CDC* dc);

    bool Gesturing() const { return m_nGestureState != 0; }

private:
    // The current tool's stamp when it may be pasted.
    static CNovaDib* CurrentStamp();
    // The Pen's stamp, which holds its settings; null without one.
    static CSquiggleDib* Pen();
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
    static CBucketFillDib* FillPattern(ToolType tool);
    // Fills the region of background around the point (image coordinates) with the Bucket's pattern.
    void FillBucket(POINT point, bool gesture);
    // Paints the triangle of the three corners with the Triangle's pattern.
    void FillTriangle(bool gesture);
    // Takes an undo step (TakeUndoStep), but only when the picture differs from the state on
    // screen in the undo ring: a stamp or stroke that drew nothing adds no step.
    void CommitChange();
    // Marks the document modified and has the frame take an undo snapshot. A fill that succeeded
    // takes one even where its pattern left every pixel as it was.
    void TakeUndoStep();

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

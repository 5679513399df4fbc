#pragma once
// What the paint view needs of the main frame: the current tool and the images of the tool
// settings windows, the undo ring's snapshot, the palette's rotation and the status bar. The
// main frame provides it; the view finds it as the program's main window and leaves the tools
// alone without one. Tests put their own.

#include "paint/tools/ToolType.h"

#include <QString>

class CDib;
class CDib8Bit;
class CNova;
class CNovaDib;

// The status bar's panes that the view keeps: pointer position, palette index and colour.
inline constexpr int kStatusPaneCount = 6;

class PaintToolAccess {
public:
    virtual ~PaintToolAccess() = default;

    virtual ToolType GetToolType() const = 0;
    // The stamp of the current tool's settings window for Nova, Neutron Star, Sol and Black
    // Hole; null for the other tools and while that window does not exist.
    virtual CNovaDib* GetCurrentStamp() const = 0;
    // A tool's settings window, or null.
    virtual CNova* GetToolWindow(ToolType tool) const = 0;
    // The image held by a tool's settings window (the Pen's stamp, the fills' patterns), or null.
    virtual CNovaDib* GetToolDib(ToolType tool) const = 0;
    // The working image of the Triangle or Bucket window, made on first use; null without window.
    virtual CDib* GetToolScratchDib(ToolType tool) = 0;
    // The Pen's brush and a work image of its size; both null without a Pen window or a brush.
    virtual void GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work) const = 0;
    // Stores the picture in the undo ring after a change.
    virtual int PushUndoSnapshot() = 0;
    // Invalidates the view and the visible tool settings windows.
    virtual void RedrawView() = 0;
    // Palette entries moved per tick; 0 while the palette stands still.
    virtual int GetRotationStep() const = 0;
    virtual QString GetPaneText(int pane) const = 0;
    virtual void SetPaneText(int pane, const QString& text) = 0;
};

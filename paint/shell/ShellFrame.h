#pragma once
// What the shell's application, document and dialogs need of the program's main frame,
// whichever program it belongs to: the paint frame implements it, and so does the frame of
// every other program built on the shell. They find it as the program's main window (or,
// while the first document is being made, as the frame of the document's view) and do
// without it when there is none.

#include "platform/win/WinTypes.h"

class CCorvane_paintDoc;
class CCorvane_paintView;
class CWnd;

class ShellFrame {
public:
    virtual ~ShellFrame() = default;

    // The active document and view; null when there is none.
    virtual CCorvane_paintDoc* GetPaintDocument() const = 0;
    virtual CCorvane_paintView* GetPaintView() const = 0;
    // Hands the palette to the colour ribbon and has it repainted.
    virtual void SetRibbonPalette(const LOGPALETTE* palette) = 0;
    // Import Palette on or off: a picture opened from a file switches it off.
    virtual void SetImportPalette(bool on) = 0;
    // The palette stops turning: a program that opens a picture shows it still at first.
    virtual void HaltPaletteRotation() = 0;
    // The picture changed its size: whatever the frame keeps at the picture's size follows.
    virtual void RebuildFillPatterns() = 0;
    // Once shown: a window that its bars made larger than its placement goes back inside the desktop.
    virtual void KeepOnDesktop() = 0;
    // Repaints the view and the windows beside it that show the picture, with erasing.
    virtual void RedrawViewErase() = 0;
    // Stores the changed picture as the undo ring's newest state.
    virtual int PushUndoSnapshot() = 0;

    // The window as a shell frame; null for none or another kind of window.
    static ShellFrame* Of(CWnd* window);
    // The program's main window as a shell frame; null while there is none.
    static ShellFrame* MainWindow();
};

#pragma once
// Lumimap's full-screen window: the picture alone on one monitor in the main window's view
// mode (1:1 centred, fitted to the monitor's width or to its height, centred the other way and
// cropped where it is larger), light grey around it. The mouse does nothing here.

#include "mapper/PreviewPalette.h"
#include "paint/shell/FullScreenWnd.h"

class CLumimapFullScreenWnd : public CFullScreenWnd {
public:
    // The mapping of the picture onto the window by view mode; unchanged (1:1 at the top left)
    // for a mode of another value, or without a picture.
    void PrepareDC(CDC* dc) const override;
    // The mapping filter's preview of the document palette while the filter is open, rebuilt
    // from the live palette when asked; null otherwise.
    CPalette* GetPreviewPalette(bool rebuild);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT /*flags*/, CPoint /*point*/) override {}
    void OnMouseMove(UINT /*flags*/, CPoint /*point*/) override {}
    void OnLButtonUp(UINT /*flags*/, CPoint /*point*/) override {}
    BOOL OnGesturePan(CPoint /*from*/, CPoint /*to*/, DWORD /*flags*/) override { return FALSE; }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    // The palette the picture is drawn through: the preview while the filter is open.
    CPalette* DrawingPalette();

    PreviewPalette m_preview;
};

#pragma once
// Lumimap's main window: the shell's palette frame without tools or status bar, with the grey
// and original palettes, the view mode that sizes the picture in the view and in full screen,
// and the read-only image properties.

#include "mapper/ViewModeSource.h"
#include "paint/shell/PaletteFrame.h"

class CLumimapDoc;

class CLumimapFrame : public CPaletteFrame, public ViewModeSource {
public:
    // The view mode from the settings when stored, else fit to width.
    CLumimapFrame();

    // Writes the view mode, then as the palette frame.
    BOOL DestroyWindow() override;

    int GetViewMode() const override { return m_nViewMode; }

    // kViewModeZoom100, kViewModeFitToWidth or kViewModeFitToHeight; a stored value outside
    // them is kept as read and shows the picture at 100%.
    int m_nViewMode = kViewModeFitToWidth;

protected:
    // Only a picture goes full screen.
    bool BeginFullScreen() override;
    // Lumimap's, which shows the picture in the view mode and leaves the mouse alone.
    CFullScreenWnd* NewFullScreenWnd() const override;
    // Lumimap's dialog, which stores every colour chosen as the one for pictures to come.
    std::unique_ptr<CBackgroundColorDlg> NewBackgroundColorDlg() const override;

private:
    CLumimapDoc* GetLumimapDocument() const;
    bool HasPicture() const;
    // The ramp from entry 1 to 255, rising or falling, under the document's own entry 0.
    void ShowGreyPalette(bool inverse);
    // The palette the picture was opened with, entry 0 too.
    void OnOriginalPalette();
    // The palette goes to the document and the ribbon; both are redrawn.
    void ShowPalette(const LOGPALETTE& palette);
    // The view sizes the picture anew; the full-screen window follows at its next paint.
    void SetViewMode(int mode);
    // Opens the mapping filter, whose preview the view then draws, or brings the open one forward.
    void OnMappingFilter();
};

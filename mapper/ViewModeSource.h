#pragma once
// Lumimap's view mode, which its main frame keeps and stores and its view and full-screen
// window read to size the picture: one picture pixel per screen pixel, or scaled to the
// window's width or height. Other stored values draw the picture at 100%.

class CWnd;

inline constexpr int kViewModeZoom100 = 0;
inline constexpr int kViewModeFitToWidth = 1;
inline constexpr int kViewModeFitToHeight = 2;

class ViewModeSource {
public:
    virtual ~ViewModeSource() = default;

    virtual int GetViewMode() const = 0;

    // The program's main window as the keeper of the view mode; null while there is none.
    static ViewModeSource* MainWindow();
};

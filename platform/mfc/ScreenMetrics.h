#pragma once
// The screen's measures that window placement and dialog layout depend on, as one
// service that tests replace with fixed values.

#include "platform/win/WinTypes.h"

#include <optional>
#include <vector>

class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;

    virtual int MonitorCount() const = 0;
    // The primary monitor's work area (without panels) and the union of all monitors.
    virtual RECT WorkArea() const = 0;
    virtual RECT VirtualScreen() const = 0;
    // The primary monitor's size in pixels.
    virtual SIZE ScreenSize() const = 0;
    // Each monitor's whole rectangle in desktop coordinates, the primary first.
    virtual std::vector<RECT> Monitors() const = 0;
    // Logical dots per inch; 96 means no scaling.
    virtual int LogicalDpi() const = 0;
    // The width of a vertical scroll bar and the height of a horizontal one.
    virtual SIZE ScrollBarSize() const = 0;
    // The dialog font's average character width and height, which dialog units scale by.
    virtual SIZE DialogBaseUnits() const = 0;

    // Dialog units to pixels: x by a quarter, y by an eighth of the base units.
    POINT DialogUnitsToPixels(POINT dialogUnits) const;
    // The rectangle of the monitor that holds the point, else of the one closest to it; none
    // without monitors.
    std::optional<RECT> MonitorNearest(POINT point) const;

    // The service in use: the screens of the running application unless a test replaced it.
    static const ScreenMetrics& Current();
    // Puts other measures in place (not owned); null brings back the real screens.
    static void Replace(const ScreenMetrics* metrics);
};

// Measures of the running application's screens; needs a QGuiApplication.
class QtScreenMetrics : public ScreenMetrics {
public:
    int MonitorCount() const override;
    RECT WorkArea() const override;
    RECT VirtualScreen() const override;
    SIZE ScreenSize() const override;
    std::vector<RECT> Monitors() const override;
    int LogicalDpi() const override;
    // The application style's scroll bar extent.
    SIZE ScrollBarSize() const override;
    SIZE DialogBaseUnits() const override;
};

// Measures given as values, for tests.
class FixedScreenMetrics : public ScreenMetrics {
public:
    int monitorCount = 1;
    RECT workArea{0, 0, 1920, 1040};
    RECT virtualScreen{0, 0, 1920, 1080};
    SIZE screenSize{1920, 1080};
    std::vector<RECT> monitors{{0, 0, 1920, 1080}};
    int logicalDpi = 96;
    SIZE scrollBarSize{17, 17};
    SIZE dialogBaseUnits{7, 16};

    int MonitorCount() const override { return monitorCount; }
    RECT WorkArea() const override { return workArea; }
    RECT VirtualScreen() const override { return virtualScreen; }
    SIZE ScreenSize() const override { return screenSize; }
    std::vector<RECT> Monitors() const override { return monitors; }
    int LogicalDpi() const override { return logicalDpi; }
    SIZE ScrollBarSize() const override { return scrollBarSize; }
    SIZE DialogBaseUnits() const override { return dialogBaseUnits; }
};

#pragma once
// A frame window: a main window whose control bars dock in rows along its sides.

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/Wnd.h"

#include <QMainWindow>

#include <map>
#include <vector>

class CFrameWnd : public CWnd {
public:
    ~CFrameWnd() override;

    // The sides that bars may be docked to (CBRS_ALIGN_*).
    void EnableDocking(DWORD sides) { m_dwDockSides = sides & CBRS_ALIGN_ANY; }
    // Docks the bar on the side of the dock bar id (0: the first side the bar and the frame
    // both allow, top first). Without a rectangle the bar gets a row of its own after the
    // others; with one (screen coordinates) it joins the row that the rectangle's middle
    // lies in, before the first bar that begins right of the rectangle's left edge, as if
    // the user had dropped it there.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    // Lays out the bars and the client area now, so that their rectangles are current.
    void RecalcLayout(BOOL notify = TRUE);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    friend class CControlBar;
    using Row = std::vector<CControlBar*>;

    QMainWindow* MainWindow() const { return static_cast<QMainWindow*>(GetWidget()); }
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    Qt::ToolBarArea AreaFor(CControlBar* bar, UINT dockBarId) const;
    // Puts the area's bars into the main window, row by row.
    void LayOut(Qt::ToolBarArea area);

    DWORD m_dwDockSides = 0;
    std::map<Qt::ToolBarArea, std::vector<Row>> m_rows;
};

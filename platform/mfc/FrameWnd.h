#pragma once
// A frame window: a main window whose control bars dock in rows along its sides.

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/SingleDocTemplate.h"
#include "platform/mfc/Wnd.h"

#include <QMainWindow>

class QAction;
class QMenu;

#include <map>
#include <memory>
#include <vector>

class CDocument;
class CView;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame, hidden, titled after the program; with a context its OnCreate
    // makes the view of the context's document.
    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    // The view made for the context, as the frame's client area; null when it could not be made.
    CView* CreateView(CCreateContext* context, UINT id);
    CView* GetActiveView() const { return m_pActiveView; }
    // The active view's document.
    CDocument* GetActiveDocument() const;
    // The document is ready: the views' initial update, and the title.
    void InitialUpdateFrame(CDocument* document);
    // "<document title> - <program>".
    virtual void OnUpdateFrameTitle();
    // Commands go to the active view, its document, the frame and the application, in that order.
    BOOL OnCmdMsg(UINT id, CCmdUI* ui) override;
    // Brings the bars' buttons up to date through the update handlers; runs when the program
    // is about to wait for events, as the framework's idle time, once something may have
    // changed them since: an event, a command, or a posted message that IsIdleMessage allows.
    void UpdateCmdUI();
    // Whether a posted message may change what the bars show; a frame names those that cannot.
    virtual BOOL IsIdleMessage(UINT /*message*/) const { return TRUE; }
    // The menu bar's item of the command; null when the menu has none.
    QAction* GetMenuAction(UINT id) const;
    // Whether the window is maximized.
    BOOL IsZoomed() const;
    // The window's rectangle when it is neither maximized nor minimized, in screen coordinates.
    RECT GetNormalRect() const;

    // The sides that bars may be docked to (CBRS_ALIGN_*).
    void EnableDocking(DWORD sides) { m_dwDockSides = sides & CBRS_ALIGN_ANY; }
    // Docks the bar on the side of the dock bar id (0: the first side the bar and the frame
    // both allow, top first). Without a rectangle the bar gets a row of its own after the
    // others; with one (screen coordinates) it joins the row that the rectangle's middle
    // lies in, before the first bar that begins right of the rectangle's left edge, as if
    // the user had dropped it there.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    // Lays out the bars and the client area now, so that their rectangles are current.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Shows or hides a bar of the frame (a control bar with its place in the rows, or the
    // status bar); the View menu's Toolbar and Status Bar do so for the bars of their ids.
    void ShowControlBar(CWnd* bar, BOOL show);

protected:
    // Makes the view when the frame was loaded with a context; -1 when it cannot be made.
    int OnCreate(CREATESTRUCT* cs) override;
    // Closing asks the document first; the frame then goes, and with the main window the program.
    void OnClose() override;
    void OnDestroy() override;
    QWidget* CreateWidget(QWidget* parent) override;
    // A frame without a view may paint its client area itself, through OnEraseBkgnd and OnPaint.
    virtual bool PaintsClientArea() const { return false; }
    // A message that IsIdleMessage calls quiet changed something after all.
    void SetIdlePassDue() { m_bIdlePassDue = true; }

private:
    friend class CControlBar;
    using Row = std::vector<CControlBar*>;

    QMainWindow* MainWindow() const { return static_cast<QMainWindow*>(GetWidget()); }
    // What shows a bar: a control bar's host in the rows, else the bar's own widget.
    static QWidget* BarWidget(CWnd* bar);
    // The menu bar and the keys of the resource id; a frame without them has neither.
    void LoadMenuAndAccelerators(UINT resourceId);
    // Enables and checks a drop-down menu's items just before it shows.
    void UpdateMenu(QMenu* menu);
    // The recent files in place of the File menu's "Recent File" item.
    void ShowRecentFiles(QMenu* menu, QAction* placeholder);
    // A key sends its command only while the command is enabled.
    void SendCommandIfEnabled(UINT id);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    Qt::ToolBarArea AreaFor(CControlBar* bar, UINT dockBarId) const;
    // Puts the area's bars into the main window, row by row.
    void LayOut(Qt::ToolBarArea area);

    // Watches the program's events for the idle pass.
    void WatchEventsForIdlePass();

    DWORD m_dwDockSides = 0;
    bool m_bIdlePassDue = true;
    std::unique_ptr<QObject> m_pIdleEventWatch;
    std::map<Qt::ToolBarArea, std::vector<Row>> m_rows;
    CCreateContext* m_pCreateContext = nullptr;
    std::vector<QAction*> m_recentFileActions;
    std::unique_ptr<CView> m_pView;
    CView* m_pActiveView = nullptr;
};

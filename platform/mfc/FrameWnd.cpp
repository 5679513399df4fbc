/*
 * Builds a frame window on a Qt main window. LoadFrame creates the widget, then fills the menu bar
 * and shortcuts from the resource id, and each item or key becomes a WM_COMMAND sent to the frame.
 * OnCmdMsg routes commands to the active view, its document, the frame and the application. An
 * application-wide event filter marks an idle pass as due, and just before the event loop blocks,
 * UpdateCmdUI has every docked bar refresh its buttons. Docked bars are kept per side in m_rows as
 * ordered rows, and LayOut rebuilds a side's toolbars and row breaks from them after each docking
 * change.
 */
#include "platform/mfc/FrameWnd.h"

#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/MenuBar.h"
#include "platform/mfc/ResourceLoader.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WndBridge.h"
#include "platform/win/WindowMessage.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Shows every event of the program to a function, and lets it through.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void(const QEvent&)> seen) : m_seen(std::move(seen)) {}

protected:
    // Returning false lets the event go on to its receiver; the watch only observes.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        m_seen(*event);
        return false;
    }

private:
    std::function<void(const QEvent&)> m_seen;
};

// The frame's window: the user's close becomes WM_CLOSE, which the frame may refuse.
class FrameBridge : public WndBridge<QMainWindow> {
public:
    FrameBridge(CFrameWnd* frame, QWidget* parent, bool routePaint)
        : WndBridge<QMainWindow>(frame, parent, routePaint), m_pFrame(frame) {}

protected:
    // Ignoring the event stops Qt from closing the window itself, so the frame's WM_COMMAND-style
    // message handling decides through WM_CLOSE; the GetWidget check skips the message once this
    // widget is no longer the frame's.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (m_pFrame->GetWidget() == this) m_pFrame->SendMessage(WM_CLOSE);
    }

private:
    CFrameWnd* m_pFrame;
};

bool IsHorizontal(Qt::ToolBarArea area) { return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea; }

// A bar's extent in screen coordinates.
QRect ScreenRect(const QToolBar* host) { return QRect(host->mapToGlobal(QPoint(0, 0)), host->size()); }

}  // namespace

CFrameWnd::CFrameWnd() {
    // The bars carry the ids of the View menu's commands that switch them.
    for (const UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The bar is looked up by its child id on each use, so bars created after the frame work
        // too. isHidden() is passed as the new state: a hidden bar is shown and a shown one
        // hidden.
        MapCommand(id, [this, id] {
            CWnd* bar = GetDlgItem(static_cast<int>(id));
            if (const QWidget* widget = bar ? BarWidget(bar) : nullptr) ShowControlBar(bar, widget->isHidden());
        });
        MapUpdateCommandUI(id, [this, id](CCmdUI* ui) {
            CWnd* bar = GetDlgItem(static_cast<int>(id));
            // A missing bar leaves the item disabled and unchecked.
            const QWidget* widget = bar ? BarWidget(bar) : nullptr;
            ui->Enable(widget != nullptr);
            ui->SetCheck(widget && !widget->isHidden() ? 1 : 0);
        });
    }
}

QWidget* CFrameWnd::BarWidget(CWnd* bar) {
    const auto* controlBar = dynamic_cast<CControlBar*>(bar);
    // A control bar with a dock host sits in the toolbar area through that host, so the host is
    // what must be shown or hidden.
    if (controlBar && controlBar->GetDockHost()) return controlBar->GetDockHost();
    return bar->GetWidget();
}

void CFrameWnd::ShowControlBar(CWnd* bar, BOOL show) {
    if (!bar) return;
    // Any nonzero BOOL counts as show.
    if (QWidget* widget = BarWidget(bar)) widget->setVisible(show != FALSE);
}

CFrameWnd::~CFrameWnd() {
    // The idle watch goes first, so its filter and aboutToBlock slot, both of which use this, stop
    // before the rest of the frame is torn down. Bars still in the rows lose their dock site so
    // they do not point back at this frame.
    m_pIdleEventWatch.reset();
    for (auto& [area, rows] : m_rows) {
        for (Row& row : rows) {
            for (CControlBar* bar : row) bar->m_pDockSite = nullptr;
        }
    }
}

QWidget* CFrameWnd::CreateWidget(QWidget* parent) {
    // PaintsClientArea decides whether the bridge routes painting to the frame.
    auto* widget = new FrameBridge(this, parent, PaintsClientArea());
    WatchEventsForIdlePass();
    return widget;
}

void CFrameWnd::WatchEventsForIdlePass() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // With no event dispatcher for this thread the frame gets no idle pass.
    if (!dispatcher) return;
    // Owned by the frame and gone before the frame's own parts: the widget's end comes later,
    // when only the window part of the frame is left to ask.
    m_pIdleEventWatch = std::make_unique<EventWatch>([this](const QEvent& event) {
        // Any event other than a posted message marks the pass due; a posted message does so only
        // when IsIdleMessage allows it.
        if (event.type() != PostedMessageEvent::EventType() ||
            IsIdleMessage(static_cast<const PostedMessageEvent&>(event).message)) {
            m_bIdlePassDue = true;
        }
    });
    // The watch is the connection's context, so resetting it also disconnects this slot.
    // std::exchange clears the flag before the update, so events raised by the update itself mark
    // another pass for the next wait.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_pIdleEventWatch.get(), [this] {
        if (std::exchange(m_bIdlePassDue, false)) UpdateCmdUI();
    });
    QCoreApplication::instance()->installEventFilter(m_pIdleEventWatch.get());
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    const CWinApp* app = AfxGetApp();
    // The context is set only around Create, whose OnCreate reads it to make the view; it is
    // cleared afterwards so no later OnCreate reuses it.
    m_pCreateContext = context;
    const BOOL created = Create({}, app ? app->m_pszAppName : QString(), style, {0, 0, 640, 480}, parent, 0);
    m_pCreateContext = nullptr;
    if (created) {
        LoadMenuAndAccelerators(resourceId);
        // The template's icon is the window's, where the program has one.
        const QString icon = ResourceLoader::IconPath(resourceId);
        if (QFile::exists(icon)) MainWindow()->setWindowIcon(QIcon(icon));
    }
    return created;
}

void CFrameWnd::LoadMenuAndAccelerators(UINT resourceId) {
    QMainWindow* window = MainWindow();
    if (const std::optional<MenuTemplate> menu = ResourceLoader::LoadMenu(resourceId)) {
        for (const MenuPopupTemplate& popup : menu->popups) {
            QMenu* dropDown = window->menuBar()->addMenu(popup.text);
            QAction* recentFiles = nullptr;
            for (const MenuItemTemplate& item : popup.items) {
                // An id of 0 marks a separator.
                if (item.id == 0) {
                    dropDown->addSeparator();
                    continue;
                }
                QAction* action = dropDown->addAction(item.text);
                action->setData(item.id);
                // The status tip is the text before the first newline of the command's string
                // resource.
                action->setStatusTip(ResourceLoader::LoadString(item.id).section(QLatin1Char('\n'), 0, 0));
                // A menu item sends its command directly, because UpdateMenu has just enabled or
                // disabled it before the menu showed.
                QObject::connect(action, &QAction::triggered, window, [this, id = item.id] {
                    SendMessage(WM_COMMAND, id);
                });
                // The item with ID_FILE_MRU_FILE1 becomes the placeholder where the recent files
                // are listed.
                if (item.id == ID_FILE_MRU_FILE1) recentFiles = action;
            }
            QObject::connect(dropDown, &QMenu::aboutToShow, window, [this, dropDown, recentFiles] {
                if (recentFiles) ShowRecentFiles(dropDown, recentFiles);
                UpdateMenu(dropDown);
            });
        }
    }
    std::vector<AcceleratorTemplate> keys = ResourceLoader::LoadAccelerators(resourceId).value_or(
        std::vector<AcceleratorTemplate>{});
    // F1 asks for help in every frame.
    keys.push_back({QStringLiteral("F1"), ID_HELP});
    for (const AcceleratorTemplate& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence::fromString(key.key), window);
        // Keys have no menu update before them, so they check the command's state first.
        QObject::connect(shortcut, &QShortcut::activated, window, [this, id = key.id] { SendCommandIfEnabled(id); });
    }
}

void CFrameWnd::SendCommandIfEnabled(UINT id) {
    CCmdUI ui(id);
    // The probe asks the routing chain for the command's state; the key sends only when OnCmdMsg
    // reports it handled and the probe is left enabled.
    if (OnCmdMsg(id, &ui) && ui.IsEnabled()) SendMessage(WM_COMMAND, id);
}

void CFrameWnd::UpdateMenu(QMenu* menu) { UpdateMenuItems(menu, this); }

void CFrameWnd::ShowRecentFiles(QMenu* menu, QAction* placeholder) {
    // The previous list is deleted each time the menu opens, so entries never pile up.
    for (QAction* action : m_recentFileActions) delete action;
    m_recentFileActions.clear();
    const CWinApp* app = AfxGetApp();
    const CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    const int count = list ? list->GetCount() : 0;
    // With no recent file the item stays, disabled by its update.
    placeholder->setVisible(count == 0);
    for (int i = 0; i < count; ++i) {
        // Entries are numbered from 1 as mnemonics; the third file, for example, reads "&3 <path>"
        // and carries the id ID_FILE_MRU_FILE1 + 2.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(list->GetAt(i).string())),
                                   menu);
        action->setData(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
        QObject::connect(action, &QAction::triggered, menu, [this, id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i)] {
            SendMessage(WM_COMMAND, id);
        });
        // Inserting before the placeholder keeps the files in list order in the placeholder's
        // place.
        menu->insertAction(placeholder, action);
        m_recentFileActions.push_back(action);
    }
}

QAction* CFrameWnd::GetMenuAction(UINT id) const {
    if (!MainWindow()) return nullptr;
    // findChildren searches recursively, so items in drop-downs and recent-file entries are found
    // too; the first action whose data holds the id wins.
    for (QAction* action : MainWindow()->menuBar()->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->data().toUInt() == id) return action;
    }
    return nullptr;
}

void CFrameWnd::UpdateCmdUI() {
    for (auto& [area, rows] : m_rows) {
        for (Row& row : rows) {
            // Only the bars in m_rows are refreshed here; menus refresh themselves as they open.
            for (CControlBar* bar : row) bar->OnUpdateCmdUI(this);
        }
    }
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Returning -1 fails the creation, so a context whose view cannot be made fails the frame as
    // well.
    if (m_pCreateContext && !CreateView(m_pCreateContext, AFX_IDW_PANE_FIRST)) return -1;
    return 0;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass || !MainWindow()) return nullptr;
    // Until it is moved into m_pView, the unique_ptr deletes the view on each failed step.
    std::unique_ptr<CView> view(context->m_pNewViewClass());
    if (!view) return nullptr;
    if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view.get());
    if (!view->Create({}, {}, WS_CHILD | WS_VISIBLE, {0, 0, 0, 0}, this, id)) return nullptr;
    // The view's widget becomes the central widget and fills the space between the docked bars.
    MainWindow()->setCentralWidget(view->GetWidget());
    m_pView = std::move(view);
    // A view made while another is active does not take over as the active view.
    if (!m_pActiveView) m_pActiveView = m_pView.get();
    return m_pView.get();
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pActiveView ? m_pActiveView->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument* document) {
    if (!m_pActiveView) m_pActiveView = m_pView.get();
    // The initial update reaches the view only when it shows the given document.
    if (m_pView && m_pView->GetDocument() == document) m_pView->OnInitialUpdate();
    OnUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle() {
    const CWinApp* app = AfxGetApp();
    const QString program = app ? app->m_pszAppName : QString();
    const CDocument* document = GetActiveDocument();
    // A document titled "Untitled" in a program named "App" gives "Untitled - App"; with no
    // document or an empty title, the program name stands alone.
    SetWindowText(document && !document->GetTitle().isEmpty() ? document->GetTitle() + QStringLiteral(" - ") + program
                                                               : program);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* ui) {
    // A command sent directly, with no event around it, still updates the bars afterwards.
    if (!ui) m_bIdlePassDue = true;
    // Routing stops at the first target that handles the command; with no application it counts as
    // unhandled.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, ui)) return TRUE;
    if (CDocument* document = GetActiveDocument(); document && document->OnCmdMsg(id, ui)) return TRUE;
    if (CWnd::OnCmdMsg(id, ui)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, ui);
}

BOOL CFrameWnd::IsZoomed() const { return GetWidget() && GetWidget()->isMaximized() ? TRUE : FALSE; }

RECT CFrameWnd::GetNormalRect() const {
    const QWidget* widget = GetWidget();
    if (!widget) return {};
    // When the window is maximized, minimized or full screen, geometry() gives that state's
    // extent, so normalGeometry() is used instead.
    const QRect normal = widget->isMaximized() || widget->isMinimized() || widget->isFullScreen()
                             ? widget->normalGeometry()
                             : widget->geometry();
    // right and bottom are one past the last pixel: a 640x480 window at (10, 20) gives {10, 20,
    // 650, 500}. QRect::right() would give 649.
    return {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
}

void CFrameWnd::OnClose() {
    // With no active document the frame closes at once.
    if (CDocument* document = GetActiveDocument(); document && !document->CanCloseFrame(this)) return;
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    CWinApp* app = AfxGetApp();
    // Only the main frame's destruction ends the program.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        app->HoldSettingsWritesUntilExit();
        // Only the loop ends: Qt's quit() would ask every window to close, and the frame,
        // still on the screen, would ask to save the picture a second time. Without a running
        // loop there is nothing to end, and a request would end the next loop at once.
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    }
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
    bar->m_pDockSite = this;
    // With no id and no rectangle, the bar gets a new row on its default side.
    DockControlBar(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    for (auto& [area, rows] : m_rows) {
        // Dropping emptied rows keeps every row non-empty, which DockControlBar relies on when it
        // reads row.front().
        for (Row& row : rows) std::erase(row, bar);
        std::erase_if(rows, [](const Row& row) { return row.empty(); });
    }
}

Qt::ToolBarArea CFrameWnd::AreaFor(CControlBar* bar, UINT dockBarId) const {
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: return Qt::TopToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightToolBarArea;
    default: break;
    }
    // Without an explicit id, the bar's sides are intersected with the frame's (all sides when
    // none were enabled). Top wins whenever it is allowed, then bottom, left and right: a bar
    // allowing left and right gets the left side. An empty intersection also gives the top.
    const DWORD sides = bar->GetBarStyle() & (m_dwDockSides ? m_dwDockSides : CBRS_ALIGN_ANY);
    if (sides & CBRS_ALIGN_BOTTOM && !(sides & CBRS_ALIGN_TOP)) return Qt::BottomToolBarArea;
    if (sides & CBRS_ALIGN_LEFT && !(sides & CBRS_ALIGN_TOP)) return Qt::LeftToolBarArea;
    if (sides & CBRS_ALIGN_RIGHT && !(sides & CBRS_ALIGN_TOP)) return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
    if (!bar || !bar->GetDockHost() || !MainWindow()) return;
    const Qt::ToolBarArea area = AreaFor(bar, dockBarId);
    // Taking the bar out of its old row and out of the main window first makes redocking a move
    // rather than a duplicate.
    RemoveControlBar(bar);
    MainWindow()->removeToolBar(bar->GetDockHost());
    bar->m_pDockSite = this;
    std::vector<Row>& rows = m_rows[area];

    bool placed = false;
    if (rect) {
        const bool horizontal = IsHorizontal(area);
        // across is the rectangle's middle, perpendicular to the side, and along is its leading
        // edge. On the top side, {100, 10, 180, 40} gives across 25 and along 100. It joins a row
        // whose first bar spans y 0..30, before a bar starting at x 150 but after one at x 0.
        const int across = horizontal ? (rect->top + rect->bottom) / 2 : (rect->left + rect->right) / 2;
        const int along = horizontal ? rect->left : rect->top;
        for (Row& row : rows) {
            const QRect first = ScreenRect(row.front()->GetDockHost());
            const int from = horizontal ? first.top() : first.left();
            const int to = horizontal ? first.bottom() : first.right();
            if (across < from || across > to) continue;
            const auto before = std::find_if(row.begin(), row.end(), [&](CControlBar* other) {
                RECT extent;
                other->GetWindowRect(&extent);
                return (horizontal ? extent.left : extent.top) > along;
            });
            row.insert(before, bar);
            placed = true;
            break;
        }
    }
    // With no matching row, or no rectangle, the bar starts a new row after the others.
    if (!placed) rows.push_back({bar});
    LayOut(area);
}

void CFrameWnd::LayOut(Qt::ToolBarArea area) {
    QMainWindow* window = MainWindow();
    const std::vector<Row>& rows = m_rows[area];
    for (const Row& row : rows) {
        // The whole side is taken out and added back so the toolbars follow the order in m_rows.
        for (CControlBar* bar : row) window->removeToolBar(bar->GetDockHost());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A break before each row after the first starts a new line of bars.
        if (i > 0) window->addToolBarBreak(area);
        for (CControlBar* bar : rows[i]) {
            window->addToolBar(area, bar->GetDockHost());
            // removeToolBar hides a toolbar, so each one re-added must be shown again.
            bar->GetDockHost()->show();
        }
    }
}

void CFrameWnd::RecalcLayout(BOOL /*notify*/) {
    QMainWindow* window = MainWindow();
    if (!window || !window->layout()) return;
    // Activating the layout applies pending changes now rather than at the next event, so bar
    // rectangles read right after are current.
    window->layout()->activate();
    window->layout()->setGeometry(window->rect());
}

/*
 * Gives a control bar a bridge widget inside a host QToolBar, so the frame can place and dock it.
 * Commands and notifications the bar does not handle go on to its owner. The bar registers with a
 * parent frame in OnCreate and unregisters in DestroyWindow or the destructor. The host toolbar is
 * deleted along with it.
 */
#include "platform/mfc/ControlBar.h"

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WndBridge.h"

CControlBar::~CControlBar() {
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    // The QPointer is null once Qt has deleted the host, so this deletes only a live host.
    delete m_pDockHost.data();
}

void CControlBar::EnableDocking(DWORD sides) {
    // The sides are recorded even when there is no host yet; in that case nothing else changes.
    m_dwDockSides = sides & CBRS_ALIGN_ANY;
    QToolBar* host = GetDockHost();
    if (!host) return;
    Qt::ToolBarAreas areas;
    if (sides & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (sides & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    if (sides & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (sides & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    host->setAllowedAreas(areas);
    // Zero sides make the bar immovable.
    host->setMovable(m_dwDockSides != 0);
}

BOOL CControlBar::DestroyWindow() {
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    // Cleared so the destructor does not unregister the bar a second time.
    m_pDockSite = nullptr;
    const BOOL destroyed = CWnd::DestroyWindow();
    // The host's deletion is left to the event loop.
    if (m_pDockHost) m_pDockHost->deleteLater();
    return destroyed;
}

int CControlBar::OnCreate(CREATESTRUCT* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The create size fixes the bar, and the host toolbar sizes around it.
    GetWidget()->setFixedSize(cs->cx, cs->cy);
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->AddControlBar(this);
    return 0;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return TRUE;
        // A command the bar does not handle goes on to its owner; with no owner, the result is
        // FALSE.
        return GetOwner() ? GetOwner()->SendMessage(message, wParam, lParam) : FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        return GetOwner() ? GetOwner()->SendMessage(message, wParam, lParam) : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

QWidget* CControlBar::CreateWidget(QWidget* parent) {
    auto* host = new QToolBar(parent);
    host->setMovable(false);
    host->setFloatable(false);
    // The bar's own widget is this bridge inside the toolbar, not the toolbar itself.
    auto* bar = new WndBridge<QWidget>(this, host);
    host->addWidget(bar);
    m_pDockHost = host;
    return bar;
}

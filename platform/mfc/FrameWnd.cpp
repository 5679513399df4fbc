#include "platform/mfc/FrameWnd.h"

#include "platform/mfc/WndBridge.h"

#include <QLayout>

#include <algorithm>

namespace {

bool IsHorizontal(Qt::ToolBarArea area) { return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea; }

// A bar's extent in screen coordinates.
QRect ScreenRect(const QToolBar* host) { return QRect(host->mapToGlobal(QPoint(0, 0)), host->size()); }

}  // namespace

CFrameWnd::~CFrameWnd() {
    for (auto& [area, rows] : m_rows) {
        for (Row& row : rows) {
            for (CControlBar* bar : row) bar->m_pDockSite = nullptr;
        }
    }
}

QWidget* CFrameWnd::CreateWidget(QWidget* parent) { return new WndBridge<QMainWindow>(this, parent, false); }

void CFrameWnd::AddControlBar(CControlBar* bar) {
    bar->m_pDockSite = this;
    DockControlBar(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    for (auto& [area, rows] : m_rows) {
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
    const DWORD sides = bar->GetBarStyle() & (m_dwDockSides ? m_dwDockSides : CBRS_ALIGN_ANY);
    if (sides & CBRS_ALIGN_BOTTOM && !(sides & CBRS_ALIGN_TOP)) return Qt::BottomToolBarArea;
    if (sides & CBRS_ALIGN_LEFT && !(sides & CBRS_ALIGN_TOP)) return Qt::LeftToolBarArea;
    if (sides & CBRS_ALIGN_RIGHT && !(sides & CBRS_ALIGN_TOP)) return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
    if (!bar || !bar->GetDockHost() || !MainWindow()) return;
    const Qt::ToolBarArea area = AreaFor(bar, dockBarId);
    RemoveControlBar(bar);
    MainWindow()->removeToolBar(bar->GetDockHost());
    bar->m_pDockSite = this;
    std::vector<Row>& rows = m_rows[area];

    bool placed = false;
    if (rect) {
        const bool horizontal = IsHorizontal(area);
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
    if (!placed) rows.push_back({bar});
    LayOut(area);
}

void CFrameWnd::LayOut(Qt::ToolBarArea area) {
    QMainWindow* window = MainWindow();
    const std::vector<Row>& rows = m_rows[area];
    for (const Row& row : rows) {
        for (CControlBar* bar : row) window->removeToolBar(bar->GetDockHost());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) window->addToolBarBreak(area);
        for (CControlBar* bar : rows[i]) {
            window->addToolBar(area, bar->GetDockHost());
            bar->GetDockHost()->show();
        }
    }
}

void CFrameWnd::RecalcLayout(BOOL /*notify*/) {
    QMainWindow* window = MainWindow();
    if (!window || !window->layout()) return;
    window->layout()->activate();
    window->layout()->setGeometry(window->rect());
}

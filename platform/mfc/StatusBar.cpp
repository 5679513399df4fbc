/*
 * Puts a QStatusBar with a size grip on the frame's QMainWindow and fills it with sunken QLabel
 * panes, one for each indicator id. Each pane is at least as wide as the string resource its id
 * names. Panes are held as QPointers, so a pane deleted along with the bar reads as null and the
 * pane accessors return FALSE or empty text.
 */
#include "platform/mfc/StatusBar.h"

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ResourceLoader.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (!CWnd::Create({}, {}, style, {0, 0, 0, 0}, parent, id)) return FALSE;
    // Only a parent whose widget is a QMainWindow gets the bar installed; under any other parent
    // it stays an ordinary child.
    if (auto* frame = dynamic_cast<QMainWindow*>(parent ? parent->GetWidget() : nullptr)) {
        frame->setStatusBar(static_cast<QStatusBar*>(GetWidget()));
    }
    return TRUE;
}

QWidget* CStatusBar::CreateWidget(QWidget* parent) {
    auto* bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(true);
    return bar;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    auto* bar = static_cast<QStatusBar*>(GetWidget());
    if (!bar || !ids || count < 0) return FALSE;
    // The old panes go first, so a second call replaces the panes rather than adding to them.
    for (const QPointer<QLabel>& pane : m_panes) delete pane.data();
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        const QString sizing = ResourceLoader::LoadString(ids[i]);
        // A missing string returns FALSE and keeps the panes added so far.
        if (sizing.isEmpty()) return FALSE;
        auto* pane = new QLabel(bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Sizing text 52 pixels wide gives a minimum of 60.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizing) + 8);
        bar->addPermanentWidget(pane);
        m_panes.emplace_back(pane);
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const QString& text) {
    if (index < 0 || index >= static_cast<int>(m_panes.size()) || !m_panes[static_cast<std::size_t>(index)]) {
        return FALSE;
    }
    QLabel* pane = m_panes[static_cast<std::size_t>(index)];
    // Unchanged text is not set again.
    if (pane->text() != text) pane->setText(text);
    return TRUE;
}

QString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= static_cast<int>(m_panes.size()) || !m_panes[static_cast<std::size_t>(index)]) return {};
    return m_panes[static_cast<std::size_t>(index)]->text();
}

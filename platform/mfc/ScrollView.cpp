/*
 * Gives a view two child QScrollBars that sit in the right and bottom margins of its client area.
 * SetScrollSizes stores the total, page and line sizes, and OnSize runs UpdateBars again.
 * UpdateBars decides which bars are needed, reserves their margins and sets each range to the
 * total minus the client extent. The bar values are the scroll position: each change repaints the
 * view, and OnPrepareDC moves the viewport origin back by that position.
 */
#include "platform/mfc/ScrollView.h"

#include "platform/mfc/DC.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/WndBridge.h"

#include <QScrollBar>

#include <algorithm>

QWidget* CScrollView::CreateWidget(QWidget* parent) {
    QWidget* widget = CView::CreateWidget(parent);
    m_pHorzBar = new QScrollBar(Qt::Horizontal, widget);
    m_pVertBar = new QScrollBar(Qt::Vertical, widget);
    for (QScrollBar* bar : {m_pHorzBar.data(), m_pVertBar.data()}) {
        bar->hide();
        bar->setRange(0, 0);
        // Any change of position, whether from the user or from ScrollToPosition, repaints and
        // erases the whole view.
        QObject::connect(bar, &QScrollBar::valueChanged, widget, [this] { Invalidate(TRUE); });
    }
    return widget;
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
    // Any other mapping mode returns without changing the sizes or the bars.
    if (mapMode != MM_TEXT) return;
    m_totalLog = CSize(std::max(0, total.cx), std::max(0, total.cy));
    // A total of 2000 by 1000 with the default sizes gives a page of 200 by 100 and a line of 20
    // by 10.
    m_pageDev = CSize(page.cx > 0 ? page.cx : m_totalLog.cx / 10, page.cy > 0 ? page.cy : m_totalLog.cy / 10);
    m_lineDev = CSize(line.cx > 0 ? line.cx : m_pageDev.cx / 10, line.cy > 0 ? line.cy : m_pageDev.cy / 10);
    UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const {
    return CPoint(m_pHorzBar ? m_pHorzBar->value() : 0, m_pVertBar ? m_pVertBar->value() : 0);
}

void CScrollView::ScrollToPosition(POINT position) {
    // setValue keeps the value within the bar's range, so a position past the end stops at the
    // end, and a hidden bar's range of 0 to 0 keeps it at 0.
    if (m_pHorzBar) m_pHorzBar->setValue(position.x);
    if (m_pVertBar) m_pVertBar->setValue(position.y);
}

void CScrollView::OnPrepareDC(CDC* dc) {
    const CPoint position = GetScrollPosition();
    // Scrolled to (30, 100), a point drawn at (30, 100) appears at the client's top-left corner.
    dc->SetViewportOrg(-position.x, -position.y);
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

void CScrollView::CheckScrollBars(BOOL& hasHorzBar, BOOL& hasVertBar) const {
    hasHorzBar = m_bHorzBar ? TRUE : FALSE;
    hasVertBar = m_bVertBar ? TRUE : FALSE;
}

void CScrollView::FillOutsideRect(CDC* dc, CBrush* brush) {
    CRect rect;
    GetClientRect(&rect);
    const LONG right = rect.right;
    // First the strip right of the total width, over the full height; then the strip below the
    // total height, cut at the total width so the corner is not filled twice.
    rect.left = m_totalLog.cx;
    if (!rect.IsRectEmpty()) dc->FillRect(&rect, brush);
    rect.left = 0;
    rect.right = std::min(right, m_totalLog.cx);
    rect.top = m_totalLog.cy;
    if (!rect.IsRectEmpty()) dc->FillRect(&rect, brush);
}

void CScrollView::UpdateBars() {
    QWidget* widget = GetWidget();
    // Nothing to do before CreateWidget has run, or once the QPointers have gone null.
    if (!widget || !m_pHorzBar || !m_pVertBar) return;
    const QSize full = widget->size();
    const SIZE bars = ScreenMetrics::Current().ScrollBarSize();
    const int barHeight = bars.cy;
    const int barWidth = bars.cx;
    // A bar along one side takes room from the other direction.
    bool horizontal = m_totalLog.cx > full.width();
    bool vertical = m_totalLog.cy > full.height();
    // Client 500 by 400 with 17-pixel bars and a total of 600 by 390: the horizontal bar is
    // needed, and 390 > 383 then needs the vertical one too.
    if (horizontal && !vertical) vertical = m_totalLog.cy > full.height() - barHeight;
    if (vertical && !horizontal) horizontal = m_totalLog.cx > full.width() - barWidth;
    // Known before the margins change: that change reaches the view's OnSize at once.
    m_bHorzBar = horizontal;
    m_bVertBar = vertical;
    // The margins shrink contentsRect, so the client size read next excludes the bars.
    widget->setContentsMargins(0, 0, vertical ? barWidth : 0, horizontal ? barHeight : 0);
    const QSize client = widget->contentsRect().size();

    m_pHorzBar->setGeometry(0, client.height(), client.width(), barHeight);
    // A total width of 600 in a client 483 wide gives a range of 0 to 117.
    m_pHorzBar->setRange(0, horizontal ? m_totalLog.cx - client.width() : 0);
    // The page is at most the client extent and at least 1.
    m_pHorzBar->setPageStep(std::max<int>(1, std::min<int>(m_pageDev.cx, client.width())));
    m_pHorzBar->setSingleStep(std::max<int>(1, m_lineDev.cx));
    m_pHorzBar->setVisible(horizontal);
    m_pVertBar->setGeometry(client.width(), 0, barWidth, client.height());
    m_pVertBar->setRange(0, vertical ? m_totalLog.cy - client.height() : 0);
    m_pVertBar->setPageStep(std::max<int>(1, std::min<int>(m_pageDev.cy, client.height())));
    m_pVertBar->setSingleStep(std::max<int>(1, m_lineDev.cy));
    m_pVertBar->setVisible(vertical);
}

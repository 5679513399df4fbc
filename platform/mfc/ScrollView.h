#pragma once
// A view larger than its window: scroll bars (as wide as the screen measures say) appear along
// the sides where the document's size does not fit, and drawing is shifted by the scroll position. Only the MM_TEXT
// mapping (one logical unit a pixel, y downwards) exists.

#include "platform/mfc/GdiDefs.h"
#include "platform/mfc/View.h"

#include <QPointer>

class CBrush;
class QScrollBar;

class CScrollView : public CView {
public:
    // A page and a line of sizeDefault are a tenth of the total size and of the page.
    static constexpr SIZE sizeDefault{0, 0};

    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    // Whether the view shows its horizontal and its vertical scroll bar.
    void CheckScrollBars(BOOL& hasHorzBar, BOOL& hasVertBar) const;
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT position);
    // Shifts the drawing by the scroll position.
    void OnPrepareDC(CDC* dc) override;

protected:
    // The view's widget with its two scroll bars in the margins of the client area.
    QWidget* CreateWidget(QWidget* parent) override;
    // Derived views that handle WM_SIZE call this first.
    void OnSize(UINT type, int cx, int cy) override;
    // Fills the client area right of and below the total size, for a device context that is
    // not scrolled (the one of OnEraseBkgnd).
    void FillOutsideRect(CDC* dc, CBrush* brush);

private:
    // Shows the bars that the total size needs and sets their ranges for the client size.
    void UpdateBars();

    QPointer<QScrollBar> m_pHorzBar;
    QPointer<QScrollBar> m_pVertBar;
    CSize m_totalLog{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    bool m_bHorzBar = false;
    bool m_bVertBar = false;
};

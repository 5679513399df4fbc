#pragma once
// A brush: the fill of shapes and rectangles.

#include "platform/mfc/GdiDefs.h"
#include "platform/win/WindowMessage.h"

#include <QBrush>

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

    BOOL CreateSolidBrush(COLORREF color);
    const QBrush& GetQBrush() const { return m_brush; }

    // The stock brushes, WHITE_BRUSH to NULL_BRUSH; null for any other index.
    static CBrush* Stock(int index);

private:
    QBrush m_brush{Qt::white};
};

#pragma once
// A pen: line style, width and colour.

#include "platform/mfc/GdiDefs.h"
#include "platform/win/WindowMessage.h"

#include <QPen>

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    BOOL CreatePen(int style, int width, COLORREF color);
    const QPen& GetQPen() const { return m_pen; }

    // WHITE_PEN, BLACK_PEN or NULL_PEN; null for any other index.
    static CPen* Stock(int index);

private:
    QPen m_pen{Qt::black, 0};
};

/*
 * Turns the framework's pen style, width and COLORREF into a QPen, and keeps three shared stock
 * pens.
 */
#include "platform/mfc/Pen.h"

#include <QColor>

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    Qt::PenStyle qtStyle = Qt::SolidLine;
    switch (style) {
    case PS_SOLID: qtStyle = Qt::SolidLine; break;
    case PS_DASH: qtStyle = Qt::DashLine; break;
    case PS_DOT: qtStyle = Qt::DotLine; break;
    case PS_NULL: qtStyle = Qt::NoPen; break;
    // An unknown style returns FALSE and leaves the previous pen in place, which by default is a
    // black one-pixel line.
    default: return FALSE;
    }
    // Width 0 and 1 are both the one-pixel line; wider lines end round.
    m_pen = QPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), width > 1 ? width : 0, qtStyle,
                 width > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin);
    return TRUE;
}

// The stock pens are made at the first call and live for the run, so every call with the same
// index returns the same object.
CPen* CPen::Stock(int index) {
    static CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    static CPen none(PS_NULL, 1, RGB(0, 0, 0));
    switch (index) {
    case WHITE_PEN: return &white;
    case BLACK_PEN: return &black;
    case NULL_PEN: return &none;
    default: return nullptr;
    }
}

/*
 * Makes solid brushes from a COLORREF and hands out shared stock brushes. Each stock brush is made
 * once, on the first call to Stock, and kept for the program's life.
 */
#include "platform/mfc/Brush.h"

#include <QColor>

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_brush = QBrush(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    return TRUE;
}

CBrush* CBrush::Stock(int index) {
    static CBrush white(RGB(255, 255, 255));
    static CBrush lightGrey(RGB(192, 192, 192));
    static CBrush grey(RGB(128, 128, 128));
    static CBrush darkGrey(RGB(64, 64, 64));
    static CBrush black(RGB(0, 0, 0));
    // The null brush fills nothing. No COLORREF gives it, so it is built in place with
    // Qt::NoBrush.
    static CBrush none = [] {
        CBrush brush;
        brush.m_brush = QBrush(Qt::NoBrush);
        return brush;
    }();
    switch (index) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &lightGrey;
    case GRAY_BRUSH: return &grey;
    case DKGRAY_BRUSH: return &darkGrey;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &none;
    default: return nullptr;
    }
}

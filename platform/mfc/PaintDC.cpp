/*
 * Opens drawing on the window's widget for its paint rectangle, moved into widget coordinates;
 * otherwise it stays unopened.
 */
#include "platform/mfc/PaintDC.h"

#include "platform/mfc/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) {
    QWidget* widget = wnd ? wnd->GetWidget() : nullptr;
    if (!widget || wnd->GetPaintRect().isEmpty()) return;
    const QPoint origin = widget->contentsRect().topLeft();
    Begin(widget, wnd->GetPaintRect().translated(origin), origin, &wnd->GetPaletteBlitter());
}

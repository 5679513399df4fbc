#include "platform/mfc/PrinterDC.h"

#include <QPrinter>

#include <algorithm>

CPrinterDC::CPrinterDC(QPrinter* printer, SIZE logicalSize) {
    if (!printer) return;
    // The device's resolution is the printer's (read as a paint device: print support loads
    // with the printing module).
    const QRect page = printer->pageLayout().paintRectPixels(printer->logicalDpiX());
    const double width = std::max<LONG>(logicalSize.cx, 1);
    const double height = std::max<LONG>(logicalSize.cy, 1);
    const double scale = std::min(page.width() / width, page.height() / height);
    // The painter's origin is the printable area's corner already.
    Begin(printer, QRect(QPoint(0, 0), page.size()), QPoint(0, 0), &m_blitter, scale);
}

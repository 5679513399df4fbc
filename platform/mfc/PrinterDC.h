#pragma once
// The device context of a page being printed: the view's logical units are scaled onto the
// page's printable area, keeping their proportions, so that a view drawn for the screen fills
// the page as far as its shape allows.

#include "platform/mfc/DC.h"

class QPrinter;

class CPrinterDC : public CDC {
public:
    // Draws the logical size onto the printer's current page.
    CPrinterDC(QPrinter* printer, SIZE logicalSize);

private:
    PaletteBlitter m_blitter;
};

/*
 * Draws the 8-bit picture through a palette and puts back the context's palette and stretch mode.
 */
#include "paint/shell/PictureDrawing.h"

#include "lib/image/Dib8Bit.h"
#include "platform/mfc/DC.h"

void DrawPictureThrough(CDC* dc, const CDib8Bit& image, CPalette* palette, SIZE size) {
    const CSize source = image.GetSize();
    CPalette* previous = dc->SelectPalette(palette, FALSE);
    dc->RealizePalette();
    const int previousMode = dc->SetStretchBltMode(COLORONCOLOR);
    // COLORONCOLOR drops pixels instead of blending them, and DIB_PAL_COLORS reads the colour
    // table as indices into the palette realized above.
    dc->StretchDIBits(0, 0, size.cx, size.cy, 0, 0, source.cx, source.cy, image.GetPixelAddress(0, 0),
                      image.GetDrawInfo(), DIB_PAL_COLORS, SRCCOPY);
    dc->SetStretchBltMode(previousMode);
    dc->SelectPalette(previous, FALSE);
}

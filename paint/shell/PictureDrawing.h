#pragma once
// The picture on the screen: its pixels, unchanged, through a palette, so that a palette tick
// needs no change of pixels. The view and the full-screen windows of both programs draw it so.

#include "platform/win/WinTypes.h"

class CDC;
class CDib8Bit;
class CPalette;

// The whole picture stretched by the nearest pixel onto (0, 0, size) in logical units, through
// the palette; the device context's palette and stretch mode are left as they were.
void DrawPictureThrough(CDC* dc, const CDib8Bit& image, CPalette* palette, SIZE size);

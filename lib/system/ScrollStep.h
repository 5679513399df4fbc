#pragma once
// Where a scroll bar's action takes its position, as the programs' dialogs step their bars.

#include "platform/win/WinTypes.h"

// Arrows step by 1, pages by `page`, the thumb codes go to the position they deliver, the
// ends to the range's ends, anything else (SB_ENDSCROLL) stays; clamped to the range.
int NextScrollPosition(UINT code, UINT thumbPosition, int current, int minimum, int maximum, int page);

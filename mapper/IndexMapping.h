#pragma once
// The mapping filter's merge of a run of palette indices into one: every index from minimum
// to maximum becomes the output index. The pixels take it through the table; the preview
// shows it by giving the run the output index's colour, without touching a pixel.

#include "platform/win/WinTypes.h"

#include <array>

struct IndexMapping {
    int minimum = 0;
    int maximum = 0;
    int output = 0;

    // Stored values as the dialog's bars can hold them: each in 0..255, the maximum never
    // below the minimum (it follows the minimum, as its bar does).
    static IndexMapping Clamped(int minimum, int maximum, int output);

    // table[p] is the index that p becomes: the output inside the run, p itself outside;
    // a minimum above the maximum is an empty run.
    std::array<BYTE, 256> Table() const;
    // The palette as the mapped picture would show: entries of the run take the output's
    // colour (flags included). Entries past the palette's count stay as they are.
    void Preview(LOGPALETTE* palette) const;

    bool operator==(const IndexMapping&) const = default;
};

#pragma once
// Drawing an 8-bit picture through a palette. There is no hardware palette: the part of
// the picture being painted is converted, bottom-up rows first, through a 256-entry
// lookup into a 32-bit buffer that is kept between paints. The buffer never shares the
// picture's memory. Large areas are split over a few threads.

#include "platform/win/WinTypes.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstddef>
#include <vector>

using PaletteLookup = std::array<QRgb, 256>;

class PaletteBlitter {
public:
    // An 8-bit picture: row 0 is the bottom line.
    struct Source {
        const BYTE* bits;
        int width;
        int height;
        std::ptrdiff_t stride;
    };

    // Converts the part of `to` inside `clip` that shows picture pixels: `from` (x and y
    // counted from the picture's bottom-left corner) is stretched onto `to` by the nearest
    // pixel. Returns the converted rectangle in the coordinates of `to`, empty when there
    // is nothing to draw; its pixels are at the top-left of Buffer().
    QRect Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                  const PaletteLookup& lookup);

    const QImage& Buffer() const { return m_buffer; }

private:
    QImage m_buffer;
    std::vector<int> m_columns;
    std::vector<const BYTE*> m_rows;
};

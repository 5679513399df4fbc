#pragma once
// Drawing an 8-bit picture through a palette. There is no hardware palette: the part of
// the picture being painted is converted, bottom-up rows first, through a 256-entry
// lookup into 32-bit pixels, straight into the memory the window is painted in when it can
// be reached, else into a buffer that is kept between paints. The buffer never shares the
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

    // 32-bit pixels written in place: point (x, y) in the coordinates of the destination
    // rectangle goes to bits + (y - origin.y) * stride + (x - origin.x) * 4.
    struct Target {
        BYTE* bits;
        std::ptrdiff_t stride;
        QPoint origin;
    };

    // Converts the part of `to` inside `clip` that shows picture pixels: `from` (x and y
    // counted from the picture's bottom-left corner) is stretched onto `to` by the nearest
    // pixel. Returns the converted rectangle in the coordinates of `to`, empty when there
    // is nothing to draw; its pixels are at the top-left of Buffer().
    QRect Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                  const PaletteLookup& lookup);
    // The same, written into `target` instead of the buffer; the caller makes sure that
    // `clip` lies inside the target's memory.
    QRect Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                  const PaletteLookup& lookup, const Target& target);

    const QImage& Buffer() const { return m_buffer; }

private:
    // The part of `to` inside `clip` that shows picture pixels; empty when none does.
    static QRect Visible(const Source& source, const QRect& from, const QRect& to, const QRect& clip);
    void ConvertVisible(const Source& source, const QRect& from, const QRect& to, const QRect& visible,
                        const PaletteLookup& lookup, const Target& target);

    QImage m_buffer;
    std::vector<int> m_columns;
    std::vector<const BYTE*> m_rows;
};

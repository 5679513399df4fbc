/*
 * Turns each decoded colour line into grey indices and places it in the 8-bit image according to
 * the picture's EXIF orientation. Begin must run first, since it sizes the image (swapped for a
 * quarter turn) and the band buffer. Line writes rows directly for upright and half-turned
 * pictures. For quarter turns it gathers lines into a band, which WriteBandAsColumns flushes.
 * Lines must arrive in increasing order of k, because a band numbers its lines from its first.
 */
#include "lib/image/UprightGreyLines.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/ImageHelpers.h"

#include <algorithm>

namespace {

constexpr int kBandLines = 32;

}  // namespace

UprightGreyLines::UprightGreyLines(CDib8Bit& image, BYTE lo, BYTE hi, LONG pelsPerMeter)
    : m_image(image), m_lo(lo), m_hi(hi), m_pelsPerMeter(pelsPerMeter) {}

bool UprightGreyLines::Begin(const ImageFileInfo& info) {
    if (!m_image.IsEmpty() || info.width < 1 || info.height < 1 || !CDib24Bit::CanHold(info)) return false;
    m_width = info.width;
    m_height = info.height;
    // An unreadable orientation counts as upright; any value other than 3, 6 and 8 is written
    // unturned.
    if (ReadExifOrientation(info, &m_orientation) != 0) m_orientation = 1;
    const bool quarterTurn = m_orientation == 6 || m_orientation == 8;
    if (quarterTurn) m_band.resize(static_cast<std::size_t>(kBandLines) * m_width);
    return m_image.CreateDib(quarterTurn ? m_height : m_width, quarterTurn ? m_width : m_height, m_pelsPerMeter,
                             m_pelsPerMeter, nullptr) == 0;
}

void UprightGreyLines::Line(int k, const std::uint8_t* pixels) {
    if (m_orientation == 6 || m_orientation == 8) {
        if (m_bandLines == 0) m_bandFirst = k;
        MapLineToGrayIndex(m_band.data() + static_cast<std::size_t>(m_bandLines) * m_width, pixels, m_width, m_lo,
                           m_hi);
        // The last line flushes a partial band, so no lines stay buffered.
        if (++m_bandLines == kBandLines || k == m_height - 1) WriteBandAsColumns();
    } else if (m_orientation == 3) {
        // Half a turn: line k is row k (rows count from the bottom), reversed.
        BYTE* row = m_image.GetPixelAddress(0, k);
        MapLineToGrayIndex(row, pixels, m_width, m_lo, m_hi);
        std::reverse(row, row + m_width);
    } else {
        MapLineToGrayIndex(m_image.GetPixelAddress(0, m_height - 1 - k), pixels, m_width, m_lo, m_hi);
    }
}

// Clockwise (6), line k becomes column H - 1 - k read downward; counter-clockwise (8), column k
// read upward.
void UprightGreyLines::WriteBandAsColumns() {
    const bool clockwise = m_orientation == 6;
    for (int i = 0; i < m_width; ++i) {
        BYTE* row = m_image.GetPixelAddress(0, clockwise ? m_width - 1 - i : i);
        const BYTE* from = m_band.data() + i;
        for (int line = 0; line < m_bandLines; ++line, from += m_width) {
            const int k = m_bandFirst + line;
            row[clockwise ? m_height - 1 - k : k] = *from;
        }
    }
    m_bandLines = 0;
}

#pragma once
// A colour picture's grey indices, written line by line as the picture is decoded into an 8-bit
// image turned upright as CDib24Bit::LoadImageFile turns it: the indices MapRgbToGrayIndex gives
// for that 24-bit image, without the colour picture ever being held whole.

#include "platform/codec/ImageCodec.h"
#include "platform/win/WinTypes.h"

#include <vector>

class CDib8Bit;

class UprightGreyLines : public ColourLineSink {
public:
    // Every grey level raised to lo and lowered to hi; the image takes that resolution.
    UprightGreyLines(CDib8Bit& image, BYTE lo, BYTE hi, LONG pelsPerMeter);

    // Creates the empty image at the picture's upright size, without a palette; false when the
    // picture would not fit a 24-bit image or the image cannot be made.
    bool Begin(const ImageFileInfo& info) override;
    // One grey index a pixel.
    int BytesKeptPerPixel() const override { return 1; }
    void Line(int k, const std::uint8_t* pixels) override;

private:
    void WriteBandAsColumns();

    CDib8Bit& m_image;
    BYTE m_lo;
    BYTE m_hi;
    LONG m_pelsPerMeter;
    int m_width = 0;  // as decoded
    int m_height = 0;
    int m_orientation = 1;
    // A quarter turn makes each line a column: the grey of a band of lines is kept and written
    // row by row, so that the column writes stay within a few cache lines.
    std::vector<BYTE> m_band;
    int m_bandFirst = 0;
    int m_bandLines = 0;
};

#pragma once
// The RGB picture: three bytes a pixel, blue, green, red; no palette.

#include "lib/image/Dib.h"

class CDib24Bit : public CDib {
public:
    std::unique_ptr<CDib> Clone() const override;
    std::unique_ptr<CDib> CreateCompatible(int width, int height) const override;
    int ReadBmp(CFile* file) override;
    int LoadBitmapResource(UINT resourceId) override;
    // PNG (format 1) only.
    int SaveImageFile(const std::filesystem::path& path, int format) const override;
    int WriteBmp(CFile* file) const override;
    int AttachDib(GlobalBlock& packedDib) override;
    // Refuses a palette: a 24-bit image takes none.
    int CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) override;
    int GetMaxColorIndex() const override { return 0xFFFFFF; }
    // An RGB picture is reduced by ConvertTo8Bit, never here: null.
    std::unique_ptr<CDib8Bit> ReduceColors(int maxColors, bool keepBlack) const override;
    // The key is a whole colour (blue, green, red); a NULL key skips black.
    int CopyTransparent(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY,
                        const void* key) override;
    int MirrorCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) override;
    int CopyRowToColumn(int x, int y, int count, const CDib* source, int sourceX, int sourceY, int upward) override;
    int CopyColumnToRow(int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                        int rightward) override;
    // Complements every byte of the span.
    int InvertSpan(int x, int y, int count) override;
    BYTE* GetPixelAddress(int x, int y) const override { return m_pRows[y] + 3 * x; }
    void SetPixelColor(int x, int y, const BYTE color[3]) override;
    void GetPixelColor(int x, int y, BYTE color[3]) const override;
    GlobalBlock ColorHistogram() const override;
    int CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                      const int* targetOffsets, const int* sourceOffsets) override;

    // An 8-bit copy of the same size and resolution with the palette block's colours, each pixel
    // the inverse map's entry for its colour cell; null when a block is too small or memory runs out.
    std::unique_ptr<CDib8Bit> ConvertTo8Bit(const GlobalBlock& inverseMap, const GlobalBlock& palette) const;
};

#pragma once
// The RGB picture: three bytes a pixel, blue, green, red; no palette.

#include "lib/image/Dib.h"

class QString;
struct DecodedImage;
struct ImageFileInfo;

class CDib24Bit : public CDib {
public:
    std::unique_ptr<CDib> Clone() const override;
    std::unique_ptr<CDib> CreateCompatible(int width, int height) const override;
    // Any picture file but an 8-bit palette one, into an empty image, turned upright when its
    // EXIF orientation says it was taken turned (3, 6 and 8); 0 or -1.
    int LoadImageFile(const std::filesystem::path& path) override;
    // The same from a picture already decoded as 24 bits; 0 or -1.
    int LoadDecodedImage(DecodedImage decoded);
    // Whether a picture of that size and orientation fits an image, as decoded and as turned;
    // when not, *reason says so.
    static bool CanHold(const ImageFileInfo& picture, QString* reason = nullptr);
    int ReadBmp(CFile* file) override;
    int LoadBitmapResource(UINT resourceId) override;
    // Formats 0 BMP, 1 PNG, 3 JPEG (at *quality when qualitySize is sizeof(int)), 4 TIFF.
    int SaveImageFile(const std::filesystem::path& path, int format, const int* quality = nullptr,
                      int qualitySize = 0) const override;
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
    // Nearest pixel only: the filtered copies take 8-bit sources.
    int StretchCopyTo(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, int fromBottom, int filter) const override;
    int MapCopyTo(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
                  int width, int height, const POINT* sourceFrom, const POINT* sourceTo, int filter) const override;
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
    int CopyTriangleCell(int dstColumn, int dstRow, int size, const CDib* source, int srcColumn,
                         int srcRow) override;
    int CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                      const int* targetOffsets, const int* sourceOffsets) override;

    // An 8-bit copy of the same size and resolution with the palette block's colours, each pixel
    // the inverse map's entry for its colour cell; null when a block is too small or memory runs out.
    std::unique_ptr<CDib8Bit> ConvertTo8Bit(const GlobalBlock& inverseMap, const GlobalBlock& palette) const;

    // Releases the pixels: the image is empty again and can be created anew. 0.
    int FreeBits();

private:
    // Turns the picture as EXIF orientation 3 (half a turn), 6 (clockwise) or 8 (counter-
    // clockwise) says; any other value leaves it. 0, or -1 (the picture left as it was) when
    // memory runs out.
    int TurnUpright(int orientation);
};

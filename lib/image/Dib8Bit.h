#pragma once
// The palette-indexed picture: one byte per pixel, an index into the image's own palette.
// Animation changes the palette, never the pixels.

#include "lib/image/Dib.h"

struct DecodedImage;

class CDib8Bit : public CDib {
public:
    std::unique_ptr<CDib> Clone() const override;
    std::unique_ptr<CDib> CreateCompatible(int width, int height) const override;
    // Loads a file whose header says 8-bit palette picture; its palette entries take part in animation.
    int LoadImageFile(const std::filesystem::path& path) override;
    // The same from a picture already decoded as 8 bits, into an empty image; 0 or -1.
    int LoadDecodedImage(const DecodedImage& decoded);
    int ReadBmp(CFile* file) override;
    // The resource's palette is brought to 256 entries with black.
    int LoadBitmapResource(UINT resourceId) override;
    // Formats 0 BMP, 1 PNG, 2 GIF, 3 JPEG, 4 TIFF, at the encoders' own quality.
    int SaveImageFile(const std::filesystem::path& path, int format, const int* quality = nullptr,
                      int qualitySize = 0) const override;
    int WriteBmp(CFile* file) const override;
    int AttachDib(GlobalBlock& packedDib) override;
    int CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) override;
    int GetMaxColorIndex() const override;
    // Used entries compacted in their order when they fit, else a median cut of the colours.
    std::unique_ptr<CDib8Bit> ReduceColors(int maxColors, bool keepBlack) const override;
    int GetPaletteSize() const override;
    int GetPalette(LOGPALETTE* out) const override;
    // Stores the palette; when it has fewer entries than BlackAppendLimit() and its darkest
    // entry is not black, black is appended.
    int SetPalette(const LOGPALETTE* palette) override;
    // A NULL key skips index 0.
    int CopyTransparent(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY,
                        const void* key) override;
    // Takes the source pixel where the mask holds the key; source, mask and this image have one size.
    int CopyWhereMask(const CDib* source, const CDib* mask, const POINT* origin, int width, int height,
                      const BYTE* key) override;
    int ReplaceAllExcept(const BYTE* keep, const BYTE* value) override;
    int StretchCopyTo(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, int fromBottom, int filter) const override;
    int MapCopyTo(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
                  int width, int height, const POINT* sourceFrom, const POINT* sourceTo, int filter) const override;
    int MirrorCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) override;
    int CopyRowToColumn(int x, int y, int count, const CDib* source, int sourceX, int sourceY, int upward) override;
    int CopyColumnToRow(int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                        int rightward) override;
    // Each index v becomes 215 - v (modulo 256).
    int InvertSpan(int x, int y, int count) override;
    BYTE* GetPixelAddress(int x, int y) const override { return m_pRows[y] + x; }
    // Writes the nearest palette entry; the lowest index wins a tie.
    void SetPixelColor(int x, int y, const BYTE color[3]) override;
    void GetPixelColor(int x, int y, BYTE color[3]) const override;
    BYTE GetDarkestIndex() const override;
    // Both end points are first clamped into the image; width is ignored. 0 for an empty image.
    int DrawLine(int x0, int y0, int x1, int y1, int width, const BYTE* value) override;
    // Draws the whole chord of the clip rectangle along the line through both points; 0 when the
    // rectangle does not lie inside the image.
    int DrawLineClipped(int x0, int y0, int x1, int y1, int rectX, int rectY, int rectWidth, int rectHeight,
                        const BYTE* value) override;
    int FillRectangle(int x, int y, int width, int height, const BYTE* value) override;
    // Pixels beyond the palette's entry count have no colour and are not counted.
    GlobalBlock ColorHistogram() const override;
    int CopyTriangleCell(int dstColumn, int dstRow, int size, const CDib* source, int srcColumn,
                         int srcRow) override;
    // Each target pixel of the 24-bit target is the tent-weighted mean of the palette colours
    // around its place in the source; only reduces, and only with fromBottom set. The radius
    // rounds to a whole number of target pixels from 1 to kMaxFilterRadius.
    int FilteredStretchCopy(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
                            int sourceWidth, int sourceHeight, int fromBottom, double radius) const override;
    // The same through a linear map; with a 24-bit scratch image at least as wide as the
    // target and as high as this image, in two one-dimensional passes.
    int FilteredMapCopy(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
                        int width, int height, const POINT* sourceFrom, const POINT* sourceTo,
                        double radius) const override;
    int CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                      const int* targetOffsets, const int* sourceOffsets) override;

    // 256 pixel counts by index; empty without pixels or palette, or when memory runs out.
    GlobalBlock GetIndexHistogram() const;
    // Sets the palette, then every pixel v becomes table[v]. 0, also for a null palette (nothing
    // done); -1 without pixels; the palette's refusal otherwise.
    int RemapWithPalette(const BYTE table[256], const LOGPALETTE* palette);
    // The same from a 256-byte table block and a palette block; -1 when either is too small.
    int RemapWithPaletteBlocks(const GlobalBlock& table, const GlobalBlock& palette);

    // Fills the 4-connected region of oldIndex around (x, y) with newIndex; 0 when the point is
    // outside, the indices are equal or the point does not hold oldIndex. When it filled, the
    // region's bounds go to `filled`: left and top the first column and row (y as
    // GetPixelAddress counts it), right and bottom one past the last.
    int FloodFill(int x, int y, BYTE oldIndex, BYTE newIndex, RECT* filled = nullptr);
    // Every pixel index p becomes table[p]; the palette stays. 0.
    int RemapIndices(const BYTE table[256]);
    // Averages each pixel over a size x size box (one pixel longer towards increasing x and y),
    // counting every pixel outside the image as pad; 0 (nothing changed) for a size other than
    // 2, 4, 8, 16 or 32 and for an empty image.
    int BoxBlur(int size, BYTE pad);
    // Rotates the indices lo..hi by delta within that range; refused when the range is not in 0..255.
    void ShiftIndices(int delta, int lo, int hi);
    void ReplaceAbove(BYTE limit, BYTE value);
    void ReplaceBelow(BYTE limit, BYTE value);
    // Smallest and largest index strictly above the threshold; 255 and 0 when there is none.
    void GetIndexRangeAbove(BYTE threshold, BYTE* min, BYTE* max) const;
    int GetMaxIndexUsed() const;
    // Adds the source rectangle to this one byte by byte modulo 256, clipped against both.
    int AddBlend(int x, int y, int width, int height, const CDib8Bit* source, int sourceX, int sourceY);

    // The image's palette, or null for an empty image.
    const LOGPALETTE* Palette() const { return m_pPalette; }

protected:
    // The last step of ReduceColors: the reduced copy takes the table and the palette. 0, or
    // what makes the reduction fail.
    virtual int FinishReduction(CDib8Bit& reduced, const GlobalBlock& table, const GlobalBlock& palette) const;
    // Palettes of fewer entries than this gain black when they lack it; a variant may leave
    // fuller ones as they are.
    virtual int BlackAppendLimit() const { return kMaxPaletteEntries; }
    // An empty image of this kind, which clones and compatible images are made as.
    virtual std::unique_ptr<CDib8Bit> NewEmpty() const { return std::make_unique<CDib8Bit>(); }

private:
    void TakeSideBlocks(GlobalBlock&& drawInfo, GlobalBlock&& palette);
    void WriteColorTable();

    // The drawing header: the bitmap header followed by the indices 0 to 255.
    struct PalColorsInfo {
        BITMAPINFOHEADER header;
        WORD indices[256];
    };
    static_assert(sizeof(PalColorsInfo) == 552);

    GlobalBlock m_hDrawInfo;
    GlobalBlock m_hPalette;
    LOGPALETTE* m_pPalette = nullptr;
    mutable int m_nDarkestIndex = -1;
};

// Whether a palette entry that is pure black is used by some pixel, given the image's
// histogram of 256 pixel counts.
int PaletteUsesBlack(const LOGPALETTE* palette, const GlobalBlock& histogram);

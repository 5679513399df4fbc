#pragma once
// The base of every picture: one packed bitmap in one memory block, kept "locked" for
// the image's life, with a table of row addresses (row 0 is the bottom line).
// An image is filled once, by CreateDib or AttachDib, and never resized.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WinTypes.h"

#include <filesystem>
#include <memory>

class CDib8Bit;
class CFile;

class CDib {
public:
    CDib() = default;
    virtual ~CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // The operations every image kind answers; results follow the library's rule:
    // 0 / -1 for creation and files, 1 / 0 for copies and drawing.
    virtual std::unique_ptr<CDib> Clone() const { return nullptr; }
    virtual std::unique_ptr<CDib> CreateCompatible(int /*width*/, int /*height*/) const { return nullptr; }
    virtual int LoadImageFile(const std::filesystem::path& /*path*/) { return -1; }
    virtual int ReadBmp(CFile* /*file*/) { return -1; }
    virtual int LoadBitmapResource(UINT /*resourceId*/) { return -1; }
    virtual int SaveImageFile(const std::filesystem::path& /*path*/, int /*format*/) const { return -1; }
    virtual int WriteBmp(CFile* /*file*/) const { return -1; }
    // Takes the block when it succeeds; on failure the caller keeps it.
    virtual int AttachDib(GlobalBlock& /*packedDib*/) { return -1; }
    virtual int CreateDib(int /*width*/, int /*height*/, int /*xPelsPerMeter*/, int /*yPelsPerMeter*/,
                          const LOGPALETTE* /*palette*/) {
        return -1;
    }
    virtual int GetMaxColorIndex() const = 0;
    // A copy with at most maxColors palette entries (entry 0 black with keepBlack); null when
    // refused or out of memory, and always for a 24-bit image.
    virtual std::unique_ptr<CDib8Bit> ReduceColors(int maxColors, bool keepBlack) const = 0;
    virtual int GetPaletteSize() const { return 0; }
    virtual int GetPalette(LOGPALETTE* /*out*/) const { return -1; }
    virtual int SetPalette(const LOGPALETTE* /*palette*/) { return -1; }
    virtual int CopyTransparent(int /*x*/, int /*y*/, int /*width*/, int /*height*/, const CDib* /*source*/,
                                int /*sourceX*/, int /*sourceY*/, const void* /*key*/) {
        return 0;
    }
    // A slot kept in the order of the operations for a copy to come; answers 0 in every image.
    virtual int ReservedCopy(int, int, int, int, int, int, int) { return 0; }
    virtual int CopyWhereMask(const CDib* /*source*/, const CDib* /*mask*/, const POINT* /*origin*/, int /*width*/,
                              int /*height*/, const BYTE* /*key*/) {
        return 0;
    }
    virtual int ReplaceAllExcept(const BYTE* /*keep*/, const BYTE* /*value*/) { return 0; }
    virtual int MapCopyTo(CDib* /*target*/, CDib* /*scratch*/, const POINT* /*targetFrom*/, const POINT* /*targetTo*/,
                          int /*x*/, int /*y*/, int /*width*/, int /*height*/, const POINT* /*sourceFrom*/,
                          const POINT* /*sourceTo*/, int /*filter*/) const {
        return 0;
    }
    // Copies the source rectangle at (sourceX, sourceY) to (x, y), clipped against both
    // images; 0 only when the depths differ.
    virtual int Blt(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY);
    virtual int MirrorCopy(int /*x*/, int /*y*/, int /*width*/, int /*height*/, const CDib* /*source*/,
                           int /*sourceX*/, int /*sourceY*/) {
        return 0;
    }
    // Like Blt, with the rows upside down: target row y + k takes source row sourceY + height - 1 - k.
    virtual int FlipCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY);
    virtual int CopyRowToColumn(int /*x*/, int /*y*/, int /*count*/, const CDib* /*source*/, int /*sourceX*/,
                                int /*sourceY*/, int /*upward*/) {
        return 0;
    }
    virtual int CopyColumnToRow(int /*x*/, int /*y*/, int /*count*/, const CDib* /*source*/, int /*sourceX*/,
                                int /*sourceY*/, int /*rightward*/) {
        return 0;
    }
    // Makes the square at (x, y) symmetric about the diagonal that misses the given corner:
    // the triangle on the corner's side takes the mirror image of the other one.
    virtual int MirrorDiagonal(int x, int y, int size, int cornerX, int cornerY);
    virtual int InvertSpan(int /*x*/, int /*y*/, int /*count*/) { return 0; }
    // No range checks: callers keep x in [0, width) and y in [0, height).
    virtual BYTE* GetPixelAddress(int x, int y) const = 0;
    virtual void SetPixelColor(int x, int y, const BYTE color[3]) = 0;
    virtual void GetPixelColor(int /*x*/, int /*y*/, BYTE /*color*/[3]) const {}
    virtual BYTE GetDarkestIndex() const { return 0; }
    virtual int DrawLine(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, int /*width*/, const BYTE* /*value*/) {
        return 0;
    }
    virtual int DrawLineClipped(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, int /*rectX*/, int /*rectY*/,
                                int /*rectWidth*/, int /*rectHeight*/, const BYTE* /*value*/) {
        return 0;
    }
    virtual int FillRectangle(int /*x*/, int /*y*/, int /*width*/, int /*height*/, const BYTE* /*value*/) { return 0; }
    virtual int CopyTriangleCell(int /*dstColumn*/, int /*dstRow*/, int /*size*/, const CDib* /*source*/,
                                 int /*srcColumn*/, int /*srcRow*/) {
        return 0;
    }
    virtual int FilteredStretchCopy(CDib* /*target*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                    int /*sourceX*/, int /*sourceY*/, int /*sourceWidth*/, int /*sourceHeight*/,
                                    int /*fromBottom*/, double /*radius*/) const {
        return 0;
    }
    // A slot kept in the order of the operations for a filtered copy to come; answers 0 in every image.
    virtual int ReservedFilteredCopy(int, int, int, int, int, int, int, int, int, int, int, int, int) { return 0; }
    virtual int FilteredMapCopy(CDib* /*target*/, CDib* /*scratch*/, const POINT* /*targetFrom*/,
                                const POINT* /*targetTo*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                const POINT* /*sourceFrom*/, const POINT* /*sourceTo*/, double /*radius*/) const {
        return 0;
    }
    // 32768 pixel counts by colour cell (5 bits a channel, red highest); empty without pixels
    // (8 bit: or without palette) or when memory runs out.
    virtual GlobalBlock ColorHistogram() const = 0;
    // Copies count pixels named by two offset lists; an offset holds a signed 16-bit row in
    // its high half and a signed 16-bit column in its low half. Pixels outside either image are skipped.
    virtual int CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                              const int* targetOffsets, const int* sourceOffsets) = 0;

    bool IsEmpty() const { return m_hDib.IsNull(); }
    int GetRowBytes() const;
    CSize GetSize() const;
    int GetXPelsPerMeter() const;
    int GetYPelsPerMeter() const;
    int GetBitsPerPixel() const { return m_pBmih ? m_pBmih->biBitCount : 0; }
    // Stores a resolution (below 40 as 5906) and answers the value stored; 0 for an empty image.
    int SetXPelsPerMeter(int pelsPerMeter);
    int SetYPelsPerMeter(int pelsPerMeter);
    // Inverts the part of the rectangle inside the image; 0 when no part is inside.
    int InvertRectangle(int x, int y, int width, int height);
    // Inverts the triangle that MirrorDiagonal would replace; 0 unless the square lies inside the
    // image and the corner is one of its corners.
    int InvertTriangleOfSquare(int x, int y, int size, int cornerX, int cornerY);
    // Copies count bytes of pixels from offset (-1: all of them); the count copied, 0 when
    // there is nothing to copy or the range lies outside the pixels.
    int CopyBitsOut(BYTE* destination, int offset, int count) const;
    CSize GetTriangleGridSize() const;
    const BITMAPINFOHEADER* GetHeader() const { return m_pBmih; }
    const BITMAPINFO* GetDrawInfo() const { return m_pDrawInfo; }
    const GlobalBlock& GetPackedDib() const { return m_hDib; }

    // A copy of an 8- or 24-bit packed bitmap in a new block laid out as our own (8 bit:
    // a table of exactly 256 entries, the missing ones white); empty when refused.
    static GlobalBlock CopyPackedDib(const GlobalBlock& source);

protected:
    // Builds the row table for the header's block; leaves the image unchanged and
    // returns false when memory runs out.
    bool BuildRowTable(BITMAPINFOHEADER* header, int pixelOffset);
    // Makes the block the image's own; the row table must have been built for it.
    void TakePackedDib(GlobalBlock&& block, int pixelOffset);

    GlobalBlock m_hDib;
    BITMAPINFOHEADER* m_pBmih = nullptr;
    BYTE* m_pBits = nullptr;
    BITMAPINFO* m_pDrawInfo = nullptr;
    GlobalBlock m_hRows;
    BYTE** m_pRows = nullptr;
};

// Clamps a point into the image. An empty image has no pixel: the point becomes
// (-1, -1) and the answer is false, so callers never write there.
bool ClampPointToImage(const CDib* image, POINT* point);

#pragma once
// The palette-indexed picture: one byte per pixel, an index into the image's own palette.
// Animation changes the palette, never the pixels.

#include "lib/image/Dib.h"

class CDib8Bit : public CDib {
public:
    std::unique_ptr<CDib> Clone() const override;
    std::unique_ptr<CDib> CreateCompatible(int width, int height) const override;
    // Loads a file whose header says 8-bit palette picture; its palette entries take part in animation.
    int LoadImageFile(const std::filesystem::path& path) override;
    int ReadBmp(CFile* file) override;
    // The resource's palette is brought to 256 entries with black.
    int LoadBitmapResource(UINT resourceId) override;
    // Formats 0 BMP, 1 PNG, 2 GIF, 3 JPEG, 4 TIFF.
    int SaveImageFile(const std::filesystem::path& path, int format) const override;
    int WriteBmp(CFile* file) const override;
    int AttachDib(GlobalBlock& packedDib) override;
    int CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) override;
    int GetMaxColorIndex() const override;
    int GetPaletteSize() const override;
    int GetPalette(LOGPALETTE* out) const override;
    // Stores the palette; when it has room and no black darkest entry, black is appended.
    int SetPalette(const LOGPALETTE* palette) override;
    BYTE* GetPixelAddress(int x, int y) const override { return m_pRows[y] + x; }
    // Writes the nearest palette entry; the lowest index wins a tie.
    void SetPixelColor(int x, int y, const BYTE color[3]) override;
    void GetPixelColor(int x, int y, BYTE color[3]) const override;
    BYTE GetDarkestIndex() const override;

    // The image's palette, or null for an empty image.
    const LOGPALETTE* Palette() const { return m_pPalette; }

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

#pragma once
// The base of every tool image, and the Nova tool's own stamp: a square of palette indices built
// from the tool's settings. Its runs of consecutive indices flow when the palette turns; index 0
// (the document's background entry) marks the outside of the disc.

#include "lib/image/Dib8Bit.h"

#include <functional>
#include <memory>

class CDC;

struct ZoomLimits {
    int min;
    int max;
};

class CNovaDib : public CDib8Bit {
public:
    // paletteEntries: the entry count of the document palette the stamp is drawn through, or 0
    // when there is no document; stamps that need a palette then stay blank.
    explicit CNovaDib(int paletteEntries);
    ~CNovaDib() override;

    // Always a CNovaDib, whatever the class copied: same size, palette, pixels and parameters.
    std::unique_ptr<CDib> Clone() const override;
    std::unique_ptr<CNovaDib> CloneStamp() const;

    int CreateBlank(int width, int height, const LOGPALETTE* palette);
    // Builds the tool's stamp of size x size pixels into this empty image; 0 on success or when
    // there is no document (a blank stamp). A failed build leaves the image empty and IsBuilt false.
    virtual int BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int extraParam);
    // The index that pasting the stamp skips.
    virtual BYTE TransparentValue() const { return 0; }
    virtual ZoomLimits ZoomRange() const { return {1, 10}; }
    virtual int Radius() const;

    // Whether the last build drew the stamp, so that it may be pasted.
    bool IsBuilt() const { return m_bBuilt; }
    int PaletteEntries() const { return m_nPaletteEntries; }

    // The stamp's circle, its corner at origin, inverted so that drawing it twice restores the picture.
    void DrawOutline(CDC* dc, const POINT* origin) const;
    // The circle with a cross and its diagonals.
    void DrawCursor(CDC* dc, const POINT* origin) const;
    bool HitTest(const POINT* origin, const POINT* point) const;

    // The tool parameters, as the settings window saves them and compares them with its controls.
    int m_nColorPhaseAngle = 1;
    int m_bExploding = 1;
    int m_nZoomFactor = 0;
    int m_nExtraParam = 1;

protected:
    // Whether a build refuses the document palette: there is one, and it has fewer than minEntries
    // or more than 256 entries.
    bool PaletteRefused(int minEntries) const;
    // Creates the image for a build unless it is refused (-1, nothing created). True in *draw when
    // the stamp is to be drawn: when it needs no document, or there is one.
    int StartBuild(int size, bool refused, bool needsDocument, bool* draw);
    // For images built otherwise than by StartBuild (the fill patterns).
    void SetBuilt(bool built) { m_bBuilt = built; }

    // The half width of the disc's row ay: the largest ax with ax^2 + ay^2 <= limit; -1 when
    // the row misses the disc.
    static int DiscHalfWidth(std::int64_t limit, int ay);
    // Fills the stamp with a pattern symmetric about its centre: each row gets outside everywhere
    // but within the disc d^2 <= limit, where rowValues writes the values for ax = 0..reach of row ay.
    void FillBySymmetry(std::int64_t limit, BYTE outside,
                        const std::function<void(int ay, int reach, BYTE* values)>& rowValues);
    // Builds bands of indices: within the disc d^2 <= discLimit(r), the pixel (ax, ay) takes the
    // index of the run value band(ax, ay) shifted right by the zoom.
    template <typename DiscLimit, typename Band>
    int BuildBands(int size, int colorPhaseAngle, int exploding, int zoom, DiscLimit discLimit, Band band);

    // Turns the run values of a pattern (0 and up) into indices 1..m that start at the phase and
    // wrap, growing with the value when exploding and falling otherwise. The wrap is a product with
    // the inverse of m, corrected once, because a division for every pixel would dominate the build.
    class RunIndexer {
    public:
        RunIndexer(int colorPhaseAngle, int m, bool exploding);
        // w below 2^31.
        BYTE operator()(std::int64_t w) const {
            const std::int64_t x = w + m_nOffset;
            std::int64_t rest = x - static_cast<std::int64_t>(static_cast<double>(x) * m_dInverse) * m_nRuns;
            if (rest < 0) {
                rest += m_nRuns;
            } else if (rest >= m_nRuns) {
                rest -= m_nRuns;
            }
            return static_cast<BYTE>(m_bExploding ? rest + 1 : m_nRuns - rest);
        }

    private:
        int m_nRuns;
        int m_nOffset;
        double m_dInverse;
        bool m_bExploding;
    };

private:
    struct Circle {
        int cx;
        int cy;
        int r;
        RECT bounds;
    };
    Circle CircleAt(const POINT* origin) const;
    static void DrawCircle(CDC* dc, const Circle& circle, bool withCross);

    const int m_nPaletteEntries;
    bool m_bBuilt = false;
};

template <typename DiscLimit, typename Band>
int CNovaDib::BuildBands(int size, int colorPhaseAngle, int exploding, int zoom, DiscLimit discLimit, Band band) {
    m_nColorPhaseAngle = colorPhaseAngle;
    m_bExploding = exploding;
    m_nZoomFactor = zoom;
    bool draw = false;
    if (const int result = StartBuild(size, PaletteRefused(2), true, &draw); result != 0 || !draw) return result;
    const RunIndexer index(colorPhaseAngle, PaletteEntries() - 1, exploding != 0);
    FillBySymmetry(discLimit(Radius()), 0, [&](int ay, int reach, BYTE* values) {
        for (int ax = 0; ax <= reach; ++ax) values[ax] = index(band(ax, ay) >> zoom);
    });
    return 0;
}

#pragma once
// The Bucket's pattern: an image of the picture's size holding runs of palette indices, which
// flow when the palette turns. The settings window builds it once per change of its settings;
// a click copies it into the region of background pixels around the clicked point. Its line
// sweep also draws the Triangle's side patterns.

#include "paint/tools/NovaDib.h"

#include <filesystem>
#include <span>

// One entry of a fill tool's pattern list: the id, the name the settings window lists, the
// largest zoom factor the pattern takes, and what draws it (with the flow's or weave's number).
struct FillPattern {
    enum Kind { Solid, Gas, Noise, Flow, Weave, Side, Erase, ImageFile };
    int id;
    const char* name;
    int maxZoom;
    Kind kind;
    int variant;
};

// The 8 x 8 mask of the masked weaves, by row of the row table (row 0 is the bottom line).
inline constexpr BYTE WeaveMask[8][8] = {
    {0, 0, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 0, 0},
    {0, 0, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 0, 0},
};

class CBucketFillDib : public CNovaDib {
public:
    explicit CBucketFillDib(int paletteEntries);
    ~CBucketFillDib() override;

    static std::span<const FillPattern> Patterns();

    // {1, the pattern's largest zoom}; 12 for an id the list does not have.
    ZoomLimits ZoomRange() const override;

    // Makes this empty image width x height and draws the pattern of the tool's list with the
    // phase (clamped into 1..255) and the zoom (clamped into the pattern's range). 0 on success,
    // also without a document (the pattern then stays blank); -1 for an id the list does not have,
    // when the image cannot be made or the image file cannot be used. Only a pattern drawn in full
    // is built (IsBuilt).
    virtual int CreatePattern(int patternId, int width, int height, int colorPhase, int zoom,
                              const std::filesystem::path& imagePath);

    // Fills the region of index 0 around the point of target (image coordinates) with this
    // pattern, using work (of the same size) as scratch. 0 on success, with the region's bounds
    // in `changed` (as CDib8Bit::FloodFill gives them); -1 when the sizes differ or the point is
    // outside or not background, the target then unchanged.
    int DrawOnDib(CDib8Bit* target, CDib8Bit* work, const POINT* point, RECT* changed = nullptr) const;

    int m_nFillPattern = 0;

protected:
    // CreatePattern and ZoomRange with the pattern looked up in the given tool's list.
    int CreateFromList(std::span<const FillPattern> patterns, int patternId, int width, int height, int colorPhase,
                       int zoom, const std::filesystem::path& imagePath);
    ZoomLimits ZoomRangeIn(std::span<const FillPattern> patterns) const;

private:
    int Draw(const FillPattern& pattern, const std::filesystem::path& imagePath);
    void DrawSolid(BYTE value);
    int DrawGas();
    int DrawNoise();
    int DrawWeave(int variant);
    int DrawImageFile(const std::filesystem::path& imagePath);
    // Moves the indices 1..255 up by the phase less one, so that ramps from 1 start at the phase.
    void ShiftByPhase();

    // Copies the random bytes over the pixel rows, the padding included, restarting the table
    // after every kRandomTableBytes bytes; false without random bytes.
    bool CopyRandomBytes();
};

// Draws parallel lines of advancing colour through the bounding box of the three points (grown
// by 2 pixels and clipped to the image): from the line p0 p1 to two lines beyond its parallel
// through p2, a new colour every linesPerColour lines. Modes 4, 5 and 6 ascend from the phase,
// modes 7, 8 and 9 descend from the colour before it; colours keep within 1..255. 0, or -1 when
// p2 lies within 1.5 pixels of the line p0 p1, p0 equals p1 or the mode is none of these.
int LineSweep(CDib8Bit* image, int mode, BYTE phase, int linesPerColour, const POINT* p0, const POINT* p1,
              const POINT* p2);

// Draws src enlarged zoom times into dst from the origin; -1 when dst is smaller than that or
// the zoom is below 1.
int ZoomCopy(CDib8Bit* dst, const CDib8Bit* src, int zoom);

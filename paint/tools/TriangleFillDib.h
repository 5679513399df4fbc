#pragma once
// The Triangle's pattern: built like the Bucket's and from its generators, plus six side
// patterns whose ramps run parallel to one side of the actual triangle, drawn anew for every
// triangle by SideSweep, and an erase pattern. Unlike the Bucket, a triangle paints over
// whatever the picture holds.

#include "paint/tools/BucketFillDib.h"

class CTriangleFillDib : public CBucketFillDib {
public:
    enum : int { kFirstSide = 4, kLastSide = 9, kErase = 18 };

    explicit CTriangleFillDib(int paletteEntries);
    ~CTriangleFillDib() override;

    static std::span<const FillPattern> Patterns();
    static bool IsSidePattern(int patternId) { return patternId >= kFirstSide && patternId <= kLastSide; }

    // 128 for the erase pattern, whose preview stands on that index; else 0.
    BYTE TransparentValue() const override;
    // {1, the pattern's largest zoom} by the Triangle's list; 12 for an id it does not have.
    ZoomLimits ZoomRange() const override;
    // As the Bucket's, from the Triangle's list. A side pattern is left blank for its sweep: it
    // answers -1, yet is built.
    int CreatePattern(int patternId, int width, int height, int colorPhase, int zoom,
                      const std::filesystem::path& imagePath) override;
};

// For the side patterns: sweeps the ramp of the pattern's side of this triangle into the pattern
// (within the triangle's box grown by 2 pixels); 0, or -1 for a triangle too thin to sweep. 0
// without drawing for every other pattern.
int SideSweep(CTriangleFillDib* pattern, int patternId, int colorPhase, int zoom, const POINT* p0, const POINT* p1,
              const POINT* p2);

// Paints the triangle of target, outline included, with the pattern's pixels, using work as
// scratch. 0, with the box the triangle lies in in `changed` (left and top the first column and
// row, right and bottom one past the last); or -1 when the three images differ in size or the
// triangle is too thin (its inner point touches the outline), target then unchanged.
int TriangleFill(const CTriangleFillDib* pattern, CDib8Bit* target, CDib8Bit* work, const POINT* p0,
                 const POINT* p1, const POINT* p2, RECT* changed = nullptr);

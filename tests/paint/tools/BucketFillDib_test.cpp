// The Bucket's patterns against plain models of their rules, its fill of the clicked region,
// and the line sweep that the Triangle shares.
#include "lib/image/Dib24Bit.h"
#include "paint/tools/BucketFillDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

namespace {

using BucketTest = WithIntegerTables;

constexpr int kEntries = 256;

// Pixels as the test works them out: model[y][x], row 0 the bottom line.
using Model = std::vector<std::vector<int>>;

Model ModelOf(const CDib8Bit& image) {
    const CSize size = image.GetSize();
    Model model(static_cast<std::size_t>(size.cy), std::vector<int>(static_cast<std::size_t>(size.cx)));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) model[y][x] = *image.GetPixelAddress(x, y);
    }
    return model;
}

// The ramp colour after `steps` steps from start within 1..255.
int Ramp(int start, long long steps, bool ascending) {
    const long long offset = ((ascending ? steps : -steps) % 255 + 255) % 255;
    return static_cast<int>((start - 1 + offset) % 255) + 1;
}

// The phase shift of the finished patterns: 1..255 move up by p - 1, 0 stays.
int Shifted(int v, int p) { return v == 0 ? 0 : Ramp(v, p - 1, true); }

std::unique_ptr<CBucketFillDib> Pattern(int id, int width, int height, int phase, int zoom, int* result = nullptr,
                                        const std::filesystem::path& file = {}) {
    auto pattern = std::make_unique<CBucketFillDib>(kEntries);
    const int made = pattern->CreatePattern(id, width, height, phase, zoom, file);
    if (result) {
        *result = made;
    } else {
        EXPECT_EQ(made, 0) << "pattern " << id;
    }
    return pattern;
}

// The random bytes as the Gas and Noise patterns lay them over the pixel rows, padding included.
int RandomByteAt(const CDib8Bit& image, int x, int y) {
    const std::size_t period = std::min(GetRandomTableSize(), kRandomTableBytes);
    return GetRandomTable()[(static_cast<std::size_t>(y) * image.GetRowBytes() + x) % period];
}

// The weave, pass by pass as its rules say, column by column for the vertical pass.
Model WeaveModel(int variant, int width, int height, int p, int z) {
    const bool random = variant == 1 || variant == 2 || variant == 5 || variant == 6;
    const bool masked = variant >= 5;
    const int s = variant % 2 == 0 ? z : 1;
    ResetRandom();
    const auto start = [&](bool ascending) {
        if (random) return RandomInRange(1, 255);
        return ascending ? p : (p == 1 ? 255 : p - 1);
    };
    Model m(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width), 0));
    const auto mask = [&](int x, int y) { return masked && WeaveMask[(y / z) % 8][(x / z) % 8] == 1; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) m[y][x] = mask(x, y) ? 1 : 0;
    }
    for (int band = 0; band * z < height; ++band) {
        const int first = start(band % 2 == 0);
        for (int y = band * z; y < std::min(height, band * z + z); ++y) {
            for (int x = 0; x < width; ++x) {
                if (!masked || m[y][x] == 1) m[y][x] = Ramp(first, x / s, band % 2 == 0);
            }
        }
    }
    for (int band = 0; band * z < width; ++band) {
        const int first = start(band % 2 == 0);
        for (int x = band * z; x < std::min(width, band * z + z); ++x) {
            for (int y = 0; y < height; ++y) {
                const bool write = masked ? m[y][x] == 0 : (x / z + y / z) % 2 == 0;
                if (write) m[y][x] = Ramp(first, y / s, band % 2 == 0);
            }
        }
    }
    if (random) {
        for (auto& row : m) {
            for (int& v : row) v = Shifted(v, p);
        }
    }
    return m;
}

// The 4-connected region of index 0 around (x, y).
std::vector<std::vector<bool>> RegionOf(const Model& picture, int x, int y) {
    const int height = static_cast<int>(picture.size());
    const int width = static_cast<int>(picture[0].size());
    std::vector<std::vector<bool>> inside(static_cast<std::size_t>(height), std::vector<bool>(width, false));
    std::deque<std::pair<int, int>> queue{{x, y}};
    inside[y][x] = true;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py}, std::pair{px, py + 1},
                                     std::pair{px, py - 1}}) {
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && !inside[ny][nx] && picture[ny][nx] == 0) {
                inside[ny][nx] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return inside;
}

std::unique_ptr<CDib8Bit> Picture(int width, int height, const std::function<int(int x, int y)>& pixel) {
    auto image = std::make_unique<CDib8Bit>();
    EXPECT_EQ(image->CreateDib(width, height, 0, 0, nullptr), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) *image->GetPixelAddress(x, y) = static_cast<BYTE>(pixel(x, y));
    }
    return image;
}

}  // namespace

TEST_F(BucketTest, SolidGasAndNoiseFollowTheirRules) {
    EXPECT_EQ(ModelOf(*Pattern(1, 13, 7, 37, 5)), Model(7, std::vector<int>(13, 37)));
    EXPECT_EQ(Pattern(1, 13, 7, 37, 5)->m_nZoomFactor, 1);

    for (const auto& [p, z] : {std::pair{1, 8}, std::pair{40, 1}, std::pair{255, 4}}) {
        SCOPED_TRACE(testing::Message() << "gas p " << p << " z " << z);
        const auto gas = Pattern(2, 33, 21, p, z);
        Model expected(21, std::vector<int>(33));
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 33; ++x) expected[y][x] = RandomByteAt(*gas, x, y) <= 9 - z ? p : 0;
        }
        EXPECT_EQ(ModelOf(*gas), expected);
    }

    // Noise: the random bytes blurred (zoom 6 keeps them as they are), shifted by the phase.
    const auto raw = Pattern(3, 40, 36, 5, 6);
    const auto blurred = Pattern(3, 40, 36, 5, 2);
    auto noise = Picture(40, 36, [&](int x, int y) { return RandomByteAt(*raw, x, y); });
    Model expectedRaw = ModelOf(*noise);
    for (auto& row : expectedRaw) {
        for (int& v : row) v = Shifted(v, 5);
    }
    EXPECT_EQ(ModelOf(*raw), expectedRaw);
    noise->BoxBlur(16, 52);
    noise->ShiftIndices(4, 1, 255);
    EXPECT_EQ(ModelOf(*blurred), ModelOf(*noise));
}

TEST_F(BucketTest, EveryFlowRampsAcrossThePictureInItsDirection) {
    // The line number k of each pixel, counted from the side the flow starts on.
    const int w = 23;
    const int h = 17;
    const std::array<std::function<int(int x, int y)>, 8> lineOf = {
        [](int, int y) { return y; },                          // south to north
        [](int x, int y) { return x + y; },                    // southwest to northeast
        [](int x, int) { return x; },                          // west to east
        [&](int x, int y) { return x - y + h - 1; },           // northwest to southeast
        [&](int, int y) { return h - 1 - y; },                 // north to south
        [&](int x, int y) { return (w - 1 - x) + (h - 1 - y); },  // northeast to southwest
        [&](int x, int) { return w - 1 - x; },                 // east to west
        [&](int x, int y) { return w - 1 - x + y; },           // southeast to northwest
    };
    for (int id = 4; id <= 11; ++id) {
        for (const auto& [p, z] : {std::pair{1, 1}, std::pair{250, 3}, std::pair{100, 12}}) {
            SCOPED_TRACE(testing::Message() << "flow " << id << " p " << p << " z " << z);
            const auto flow = Pattern(id, w, h, p, z);
            Model expected(h, std::vector<int>(w));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) expected[y][x] = Ramp(p, lineOf[id - 4](x, y) / z, true);
            }
            EXPECT_EQ(ModelOf(*flow), expected);
        }
    }
    // Columns 0-2 hold p, 3-5 the next colour...; after 255 comes 1.
    const auto west = Pattern(6, 10, 2, 255, 3);
    EXPECT_EQ(ModelOf(*west)[0], (std::vector<int>{255, 255, 255, 1, 1, 1, 2, 2, 2, 3}));
    // A picture one pixel wide leaves nothing to sweep across: refused and blank.
    int result = 0;
    const auto thin = Pattern(6, 1, 5, 9, 1, &result);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(thin->IsBuilt());
}

TEST_F(BucketTest, EveryWeaveFollowsItsVariant) {
    for (int variant = 1; variant <= 8; ++variant) {
        for (const auto& [p, z] : {std::pair{1, 1}, std::pair{77, 3}}) {
            SCOPED_TRACE(testing::Message() << "weave " << variant << " p " << p << " z " << z);
            const auto weave = Pattern(11 + variant, 45, 38, p, z);
            EXPECT_EQ(ModelOf(*weave), WeaveModel(variant, 45, 38, p, z));
        }
    }
    // Weave 3, z 4, p 1: the first row band ascends from 1, the second descends from 255 (seen
    // in the checkerboard's odd cells, which keep the row ramps).
    const auto third = Pattern(14, 8, 8, 1, 4);
    EXPECT_EQ(*third->GetPixelAddress(4, 0), 5);
    EXPECT_EQ(*third->GetPixelAddress(1, 4), 254);
}

// Golden checksums of every pattern at one small size: a change of any generator shows here.
TEST_F(BucketTest, PatternsAreDeterministic) {
    const std::uint32_t golden[] = {
        2692890053u, 2512899341u, 1680114559u, 1693844421u, 37378021u,   2538234021u, 3149376485u,
        2943878085u, 686085285u,  3421924709u, 1359678725u, 872775739u,  452705958u,  529640118u,
        1804370445u, 640571661u,  2079608554u, 1934007204u, 1900665391u,
    };
    for (int id = 1; id <= 19; ++id) {
        const auto first = Pattern(id, 64, 48, 10, 3);
        const auto second = Pattern(id, 64, 48, 10, 3);
        EXPECT_TRUE(first->IsBuilt());
        EXPECT_TRUE(SamePixels(*first, *second)) << id;
        EXPECT_EQ(PixelChecksum(*first), golden[id - 1]) << "pattern " << id;
    }
}

TEST_F(BucketTest, ZoomRangesAndRefusals) {
    struct Case {
        int id, zoom, expectedZoom, maxZoom;
    };
    const Case cases[] = {
        {1, 5, 1, 1}, {2, 9, 8, 8}, {3, 0, 1, 6}, {4, 13, 12, 12}, {12, 30, 24, 24}, {19, 0, 1, 24}, {20, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CBucketFillDib pattern(kEntries);
        pattern.CreatePattern(c.id, 8, 8, 300, c.zoom, {});
        EXPECT_EQ(pattern.m_nZoomFactor, c.expectedZoom);
        EXPECT_EQ(pattern.ZoomRange().max, c.maxZoom);
        EXPECT_EQ(pattern.m_nColorPhaseAngle, 255);
    }
    for (const int unknown : {0, 21, -3}) {
        int result = 0;
        const auto pattern = Pattern(unknown, 8, 8, 1, 1, &result);
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(pattern->IsBuilt());
        EXPECT_EQ(pattern->ZoomRange().max, 12);
    }
    // Without a document the pattern is made blank and is not for filling.
    CBucketFillDib noDocument(0);
    EXPECT_EQ(noDocument.CreatePattern(1, 8, 8, 9, 1, {}), 0);
    EXPECT_FALSE(noDocument.IsBuilt());
    EXPECT_EQ(*noDocument.GetPixelAddress(3, 3), 0);
}

TEST_F(BucketTest, ImageFilePatternTilesFromTheTopLeft) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file = folder.filePath("tile.bmp").toStdString();
    const auto tile = Picture(3, 2, [](int x, int y) { return 10 * y + x + 1; });
    ASSERT_EQ(tile->SaveImageFile(file, 0), 0);
    const auto pattern = Pattern(20, 7, 5, 3, 1, nullptr, file);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The top row of the picture is the tile's top row.
            const int tileRow = ((y - 5) % 2 + 2) % 2;
            EXPECT_EQ(*pattern->GetPixelAddress(x, y), Shifted(10 * tileRow + x % 3 + 1, 3)) << x << "," << y;
        }
    }
    // A file that does not load, or is no palette picture, is refused: blank and not built.
    CDib24Bit rgb;
    ASSERT_EQ(rgb.CreateDib(4, 4, 0, 0, nullptr), 0);
    ASSERT_EQ(rgb.SaveImageFile(folder.filePath("rgb.png").toStdString(), 1), 0);
    for (const QString& bad : {folder.filePath("missing.gif"), folder.filePath("rgb.png")}) {
        int result = 0;
        const auto refused = Pattern(20, 7, 5, 3, 1, &result, bad.toStdString());
        EXPECT_NE(result, 0);
        EXPECT_FALSE(refused->IsBuilt());
    }
}

TEST_F(BucketTest, DrawOnDibFillsExactlyTheClickedBackground) {
    // A closed outline, a diagonal gap (not a way through for a 4-connected fill) and coloured pixels.
    const auto pattern = Pattern(6, 30, 20, 40, 1);
    const auto picture = Picture(30, 20, [](int x, int y) {
        const bool box = (x == 5 || x == 15) && y >= 3 && y <= 12;
        const bool lid = (y == 3 || y == 12) && x >= 5 && x <= 15;
        const bool diagonal = x + y == 35 && x >= 18;  // cuts the top-right corner off
        return box || lid || diagonal ? 7 : 0;
    });
    CDib8Bit work;
    ASSERT_EQ(work.CreateDib(30, 20, 0, 0, nullptr), 0);

    for (const POINT click : {POINT{10, 8}, POINT{1, 1}, POINT{28, 18}}) {
        SCOPED_TRACE(testing::Message() << click.x << "," << click.y);
        auto target = Picture(30, 20, [&](int x, int y) { return *picture->GetPixelAddress(x, y); });
        const Model before = ModelOf(*target);
        const auto region = RegionOf(before, click.x, click.y);
        RECT changed{};
        ASSERT_EQ(pattern->DrawOnDib(target.get(), &work, &click, &changed), 0);
        Model expected = before;
        RECT bounds{30, 20, 0, 0};
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (!region[y][x]) continue;
                expected[y][x] = *pattern->GetPixelAddress(x, y);
                bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                          std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
            }
        }
        EXPECT_EQ(ModelOf(*target), expected);
        // The area reported is the region's bounding box.
        EXPECT_EQ(std::tie(changed.left, changed.top, changed.right, changed.bottom),
                  std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom));
    }

    // A coloured seed, a point outside and an outdated pattern change nothing.
    auto target = Picture(30, 20, [&](int x, int y) { return *picture->GetPixelAddress(x, y); });
    const Model before = ModelOf(*target);
    for (const POINT refused : {POINT{5, 5}, POINT{-1, 4}, POINT{30, 4}}) {
        EXPECT_EQ(pattern->DrawOnDib(target.get(), &work, &refused), -1);
    }
    const auto resized = Picture(31, 20, [](int, int) { return 0; });
    const POINT inside{1, 1};
    EXPECT_EQ(pattern->DrawOnDib(resized.get(), &work, &inside), -1);
    EXPECT_EQ(ModelOf(*target), before);
    EXPECT_EQ(ModelOf(*resized), Model(20, std::vector<int>(31, 0)));
}

TEST_F(BucketTest, LineSweepCoversTrianglesWithoutGaps) {
    std::mt19937 random(130);
    const auto coordinate = [&](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    int swept = 0;
    for (int i = 0; i < 400; ++i) {
        POINT p[3];
        for (POINT& point : p) point = {coordinate(60), coordinate(45)};
        if (i % 10 == 0) p[1] = p[0];                                        // equal points
        if (i % 10 == 1) p[2] = {2 * p[1].x - p[0].x, 2 * p[1].y - p[0].y};  // collinear
        auto image = Picture(60, 45, [](int, int) { return 0; });
        const int mode = 4 + i % 6;
        const int result = LineSweep(image.get(), mode, 200, 1 + i % 3, &p[0], &p[1], &p[2]);
        // The distance of p2 from the line p0 p1 along the sweep's axis decides.
        const double dx = p[1].x - p[0].x;
        const double dy = p[1].y - p[0].y;
        double distance = 0;
        if (dx != 0 || dy != 0) {
            distance = std::fabs(dx) > std::fabs(dy) ? std::fabs(p[2].y - ((p[2].x - p[0].x) * dy / dx + p[0].y))
                                                     : std::fabs(p[2].x - ((p[2].y - p[0].y) * dx / dy + p[0].x));
        }
        if (dx == 0 && dy == 0) {
            ASSERT_EQ(result, -1);
        } else {
            ASSERT_EQ(result, std::floor(distance + 0.5) + 2 <= 3 ? -1 : 0) << i;
        }
        if (result != 0) {
            EXPECT_EQ(ModelOf(*image), Model(45, std::vector<int>(60, 0)));
            continue;
        }
        ++swept;
        // Every pixel whose centre lies inside the triangle is drawn, and never with index 0.
        const auto side = [&](const POINT& a, const POINT& b, int x, int y) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        for (int y = 0; y < 45; ++y) {
            for (int x = 0; x < 60; ++x) {
                const long long s0 = side(p[0], p[1], x, y);
                const long long s1 = side(p[1], p[2], x, y);
                const long long s2 = side(p[2], p[0], x, y);
                const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
                if (inside) {
                    ASSERT_NE(*image->GetPixelAddress(x, y), 0) << i << ": " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(swept, 300);
}

TEST_F(BucketTest, ZoomCopyEnlargesIntoTheCorner) {
    const auto source = Picture(3, 2, [](int x, int y) { return 1 + x + 3 * y; });
    auto target = Picture(7, 5, [](int, int) { return 99; });
    ASSERT_EQ(ZoomCopy(target.get(), source.get(), 2), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(*target->GetPixelAddress(x, y), x < 6 && y < 4 ? 1 + x / 2 + 3 * (y / 2) : 99);
        }
    }
    EXPECT_EQ(ZoomCopy(target.get(), source.get(), 3), -1);
    EXPECT_EQ(ZoomCopy(target.get(), source.get(), 0), -1);
}

#include "data/generator/SamplePictures.h"

#include "data/generator/PaletteRecipes.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Entry 0 black; entries 1 to 255 one full loop of the recipe, the entries that rotate.
std::vector<PaletteColor> PicturePalette(const std::string& recipe) {
    std::vector<PaletteColor> palette{{0, 0, 0}};
    const std::vector<PaletteColor> loop = LoopPalette(FindPaletteRecipe(recipe).stops, 255);
    palette.insert(palette.end(), loop.begin(), loop.end());
    return palette;
}

// A phase (in turns, any real number) as one of the rotating indices 1 to 255.
std::uint8_t PhaseIndex(double turns) {
    const double fraction = turns - std::floor(turns);
    return static_cast<std::uint8_t>(1 + std::min(254, static_cast<int>(fraction * 255.0)));
}

// A picture whose pixel (x, y), counted from the top left, has the phase `turns(x, y)`.
IndexedPicture Render(int width, int height, const std::string& recipe,
                      const std::function<double(double, double)>& turns) {
    IndexedPicture picture{width, height, PicturePalette(recipe), {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.pixels.push_back(PhaseIndex(turns(x + 0.5, y + 0.5)));
    }
    return picture;
}

// A small fixed sequence of numbers in [0, 1), the same on every build.
class Sequence {
public:
    double Next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t m_state = 0x5eed;
};

struct Leaf {
    double x, y;      // base of the stalk
    double angle;     // direction from base to tip
    double length;
    double width;     // at the middle
    double phase;     // where its colours start
};

}  // namespace

IndexedPicture PaletteStrip(const std::vector<PaletteColor>& palette) {
    const int width = static_cast<int>(palette.size());
    IndexedPicture strip{width, width / 5, palette, {}};
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < width; ++x) strip.pixels.push_back(static_cast<std::uint8_t>(x));
    }
    return strip;
}

IndexedPicture LeavesPattern() {
    constexpr int kSize = 160;
    Sequence sequence;
    std::vector<Leaf> leaves;
    for (int i = 0; i < 11; ++i) {
        leaves.push_back({sequence.Next() * kSize, sequence.Next() * kSize, sequence.Next() * kTau,
                          38 + sequence.Next() * 26, 9 + sequence.Next() * 6, sequence.Next()});
    }
    return Render(kSize, kSize, "autumn_leaves", [&leaves](double x, double y) {
        // The ground: slow diagonal bands, a whole number of turns across the tile so that it repeats.
        double turns = (x + y) / kSize + 0.04 * std::sin(kTau * 3 * x / kSize) * std::cos(kTau * 2 * y / kSize);
        // The tile repeats: each leaf is also seen from the neighbouring tiles.
        for (const Leaf& leaf : leaves) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const double px = x - leaf.x - dx * kSize;
                    const double py = y - leaf.y - dy * kSize;
                    const double along = (px * std::cos(leaf.angle) + py * std::sin(leaf.angle)) / leaf.length;
                    const double across = -px * std::sin(leaf.angle) + py * std::cos(leaf.angle);
                    if (along < 0 || along > 1) continue;
                    // Pointed at both ends, widest in the middle.
                    const double halfWidth = leaf.width * std::sin(std::numbers::pi * along);
                    if (std::abs(across) > halfWidth) continue;
                    const double vein = std::abs(across) < 0.9 ? 0.5 : 0.0;
                    turns = leaf.phase + 0.6 * along + 0.1 * std::abs(across) / leaf.width + vein;
                }
            }
        }
        return turns;
    });
}

std::vector<SamplePicture> SamplePictures() {
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    constexpr double kCentreX = kWidth / 2.0;
    constexpr double kCentreY = kHeight / 2.0;
    std::vector<SamplePicture> pictures;
    // Three arms winding outwards: the rotation turns the galaxy.
    pictures.push_back({"spiral_galaxy.gif", Render(kWidth, kHeight, "rainbow", [](double x, double y) {
                            const double dx = x - kCentreX, dy = y - kCentreY;
                            const double radius = std::max(1.0, std::hypot(dx, dy));
                            return 3 * std::atan2(dy, dx) / kTau + 1.6 * std::log(radius);
                        })});
    // Rings that shrink towards the middle: the rotation flies into the tunnel.
    pictures.push_back({"fire_tunnel.gif", Render(kWidth, kHeight, "fire_ring", [](double x, double y) {
                            const double dx = x - kCentreX, dy = y - kCentreY;
                            const double radius = std::max(1.0, std::hypot(dx, dy));
                            return 96.0 / radius + std::atan2(dy, dx) / kTau;  // one whole twist: no seam
                        })});
    // Overlapping waves: the rotation makes the water ripple.
    pictures.push_back({"ocean_plasma.gif", Render(kWidth, kHeight, "deep_ocean", [](double x, double y) {
                            const double waves = std::sin(x / 41.0) + std::sin(y / 29.0) +
                                                 std::sin((x + y) / 53.0) +
                                                 std::sin(std::hypot(x - 420.0, y - 150.0) / 23.0);
                            return waves / 2.0;
                        })});
    // Ripples from three stones: the rings spread outwards.
    pictures.push_back({"moon_ripples.gif", Render(kWidth, kHeight, "moonlight", [](double x, double y) {
                            double turns = 0;
                            for (const auto& [cx, cy] : {std::pair{170.0, 150.0}, {480.0, 200.0}, {300.0, 390.0}}) {
                                turns += std::sqrt(std::hypot(x - cx, y - cy)) / 3.0;
                            }
                            return -turns;
                        })});
    return pictures;
}

/*
 * Builds the colour loops of the sample palettes. Each recipe is a named list of stops, and
 * LoopPalette samples such a list at evenly spaced points, blending each stop into the next and
 * the last one back into the first. PaletteRecipes keeps the recipes in one static list, and
 * FindPaletteRecipe looks names up in it.
 */
#include "data/generator/PaletteRecipes.h"

#include <cmath>
#include <stdexcept>

namespace {

PaletteColor Blend(PaletteColor a, PaletteColor b, double t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // y - x is computed as int, so a falling channel works too: x 200, y 100 and t 0.5 give
        // 150.
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// A stripe pattern repeated `times` around the loop.
std::vector<PaletteColor> Repeat(const std::vector<PaletteColor>& stops, int times) {
    std::vector<PaletteColor> repeated;
    for (int i = 0; i < times; ++i) repeated.insert(repeated.end(), stops.begin(), stops.end());
    return repeated;
}

}  // namespace

// Example with 8 stops and count 256: i 32 gives position 1.0, which is exactly stop 1. i 40 gives
// 1.25, so t is 0.25 and eased is 0.15625 of the way to stop 2. A count of 0 gives an empty
// palette.
std::vector<PaletteColor> LoopPalette(const std::vector<PaletteColor>& stops, int count) {
    std::vector<PaletteColor> palette;
    const auto size = static_cast<double>(stops.size());
    for (int i = 0; i < count; ++i) {
        const double position = size * i / count;
        const auto first = static_cast<std::size_t>(position);
        // Eased, so that the colour lingers a little at each stop instead of turning sharply.
        const double t = position - static_cast<double>(first);
        const double eased = t * t * (3.0 - 2.0 * t);
        // The modulo closes the loop, so the last stretch blends the last stop into stop 0.
        palette.push_back(Blend(stops[first], stops[(first + 1) % stops.size()], eased));
    }
    return palette;
}

const std::vector<PaletteRecipe>& PaletteRecipes() {
    // The list is built on the first call, and the reference returned stays valid for the rest of
    // the program. Its order is the search order of FindPaletteRecipe.
    static const std::vector<PaletteRecipe> recipes{
        {"fruit_icy",
         {{235, 248, 255}, {120, 200, 255}, {0, 165, 190}, {110, 225, 160}, {185, 235, 60}, {255, 228, 70},
          {255, 160, 100}, {235, 50, 90}, {140, 40, 140}, {40, 60, 160}}},
        {"fire_ring",
         {{12, 0, 0}, {120, 10, 0}, {230, 60, 0}, {255, 170, 20}, {255, 250, 200}, {255, 170, 20}, {230, 60, 0},
          {120, 10, 0}}},
        {"deep_ocean",
         {{5, 10, 40}, {10, 40, 110}, {20, 110, 180}, {60, 200, 220}, {230, 250, 255}, {60, 200, 220},
          {20, 110, 180}, {10, 40, 110}}},
        {"rainbow",
         {{255, 0, 0}, {255, 140, 0}, {255, 240, 0}, {0, 210, 60}, {0, 200, 230}, {30, 60, 255}, {140, 0, 230},
          {230, 0, 160}}},
        {"candy_stripes",
         Repeat({{255, 80, 160}, {255, 80, 160}, {255, 245, 250}, {80, 220, 170}, {80, 220, 170}, {255, 245, 250}},
                4)},
        {"moonlight",
         {{10, 10, 30}, {40, 50, 90}, {120, 140, 190}, {230, 235, 255}, {120, 140, 190}, {40, 50, 90}}},
        {"autumn_leaves",
         {{40, 90, 20}, {110, 160, 30}, {220, 200, 40}, {240, 130, 20}, {190, 40, 20}, {110, 50, 20},
          {70, 110, 30}}},
    };
    return recipes;
}

// This is a linear search, and the first recipe with the name wins.
const PaletteRecipe& FindPaletteRecipe(const std::string& name) {
    for (const PaletteRecipe& recipe : PaletteRecipes()) {
        if (recipe.name == name) return recipe;
    }
    throw std::invalid_argument("no palette named " + name);
}

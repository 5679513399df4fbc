#pragma once
// The colours of the sample palettes: closed loops of colour stops, so that a palette
// rotated by any amount still runs smoothly from each entry to the next.

#include "platform/codec/IndexedPicture.h"

#include <string>
#include <vector>

struct PaletteRecipe {
    std::string name;                // the file name without ".gif"
    std::vector<PaletteColor> stops;  // evenly spaced around the loop
};

// Samples the loop at `count` evenly spaced points, blending neighbouring stops.
std::vector<PaletteColor> LoopPalette(const std::vector<PaletteColor>& stops, int count);

// Every palette that the installation ships, "fruit_icy" first.
const std::vector<PaletteRecipe>& PaletteRecipes();

// The recipe of the given name; throws std::invalid_argument when there is none.
const PaletteRecipe& FindPaletteRecipe(const std::string& name);

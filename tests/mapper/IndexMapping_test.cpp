#include "mapper/IndexMapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Entry i is (i, 255 - i, 7, i).
LOGPALETTE Numbered(WORD count) {
    LOGPALETTE palette{kPaletteVersion, count, {}};
    for (int i = 0; i < count; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, static_cast<BYTE>(i)};
    }
    return palette;
}

// The indices the mapping changes, as "index>new" pairs.
std::string Changes(const std::array<BYTE, 256>& table) {
    std::string changes;
    for (int i = 0; i < 256; ++i) {
        if (table[i] != i) changes += std::to_string(i) + ">" + std::to_string(table[i]) + " ";
    }
    return changes;
}

}  // namespace

TEST(IndexMapping, TableMapsExactlyTheRunOntoTheOutput) {
    const struct {
        IndexMapping mapping;
        std::string changes;
    } cases[] = {
        {{10, 12, 11}, "10>11 12>11 "},
        {{3, 3, 200}, "3>200 "},
        {{0, 1, 255}, "0>255 1>255 "},
        {{254, 255, 0}, "254>0 255>0 "},
        {{5, 5, 5}, ""},
        // A run that is empty maps nothing.
        {{20, 10, 0}, ""},
        // Values no bar can hold never reach past the table.
        {{-5, 1, 300}, "0>255 1>255 "},
        {{250, 1000, -3}, "250>0 251>0 252>0 253>0 254>0 255>0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapping.minimum << ".." << c.mapping.maximum << " -> " << c.mapping.output);
        EXPECT_EQ(Changes(c.mapping.Table()), c.changes);
    }
    const std::array<BYTE, 256> table = IndexMapping{0, 255, 9}.Table();
    for (BYTE entry : table) EXPECT_EQ(entry, 9);
}

TEST(IndexMapping, PreviewGivesTheRunTheOutputsColourOnly) {
    LOGPALETTE palette = Numbered(256);
    IndexMapping{10, 20, 15}.Preview(&palette);
    for (int i = 0; i < 256; ++i) {
        const BYTE expected = i >= 10 && i <= 20 ? 15 : static_cast<BYTE>(i);
        EXPECT_EQ(palette.palPalEntry[i].peRed, expected) << i;
        EXPECT_EQ(palette.palPalEntry[i].peFlags, expected) << i;
    }

    // An empty run leaves the palette as it was.
    LOGPALETTE untouched = Numbered(256);
    IndexMapping{30, 20, 0}.Preview(&untouched);
    const LOGPALETTE numbered = Numbered(256);
    EXPECT_EQ(std::memcmp(&untouched, &numbered, sizeof untouched), 0);

    // A short palette: only its own entries change; an output past it is black.
    LOGPALETTE shortPalette = Numbered(16);
    IndexMapping{12, 40, 100}.Preview(&shortPalette);
    for (int i = 12; i < 16; ++i) EXPECT_EQ(shortPalette.palPalEntry[i].peGreen, 0) << i;
    EXPECT_EQ(shortPalette.palPalEntry[11].peRed, 11);
    EXPECT_EQ(shortPalette.palPalEntry[16].peGreen, 0);
    EXPECT_EQ(shortPalette.palNumEntries, 16);
}

TEST(IndexMapping, StoredValuesAreClampedIntoWhatTheBarsHold) {
    const struct {
        int minimum, maximum, output;
        IndexMapping expected;
    } cases[] = {
        {10, 20, 15, {10, 20, 15}},
        {0, 255, 255, {0, 255, 255}},
        {300, 400, 256, {255, 255, 255}},
        {-1, -7, -2, {0, 0, 0}},
        // The maximum follows a minimum above it, as its bar does.
        {50, 10, 3, {50, 50, 3}},
        {999, 10, 3, {255, 255, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IndexMapping::Clamped(c.minimum, c.maximum, c.output), c.expected)
            << c.minimum << " " << c.maximum << " " << c.output;
    }
}

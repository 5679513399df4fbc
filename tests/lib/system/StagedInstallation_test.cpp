/*
 * Checks the staged installation under QUILLON_STAGE_SHARE. The machine store file there must
 * answer every HKEY_LOCAL_MACHINE value the programs read, with paths that follow the file when
 * the tree is moved. The sample data must hold 256-colour GIF pictures suited to palette
 * animation. MachineString reads one string value as a path, and ReadGif decodes a single-image
 * GIF with giflib into a plain struct for comparison.
 */
#include "lib/system/RegistryHelpers.h"

#include "tests/support/TempEnvironment.h"

#include <QString>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace fs = std::filesystem;

namespace {

// The store file, sample_data and the help collections all sit under this share folder, and the
// stage root is two levels above it.
const fs::path kShare = QUILLON_STAGE_SHARE;

// The HKEY_LOCAL_MACHINE string as the programs read it, or nothing.
std::optional<fs::path> MachineString(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[4096];
    // A failed read gives nullopt, so a missing value shows up in EXPECT_EQ as a mismatch against
    // the expected path.
    if (RegReadString(HKEY_LOCAL_MACHINE, key, name, buffer, sizeof buffer) != ERROR_SUCCESS) return std::nullopt;
    return QString::fromWCharArray(buffer).toStdString();
}

struct Gif {
    int width = 0;
    int height = 0;
    int colors = 0;
    std::vector<GifColorType> palette;
    std::vector<GifByteType> pixels;
};

// Returns nullopt if the file cannot be opened or decoded, holds more than one image, or has no
// global colour map. Pixels are copied from the first image as Width × Height bytes, one palette
// index each.
std::optional<Gif> ReadGif(const fs::path& path) {
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (!file) return std::nullopt;
    std::optional<Gif> gif;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount == 1 && file->SColorMap) {
        const SavedImage& image = file->SavedImages[0];
        gif = Gif{file->SWidth, file->SHeight, file->SColorMap->ColorCount,
                  std::vector<GifColorType>(file->SColorMap->Colors,
                                            file->SColorMap->Colors + file->SColorMap->ColorCount),
                  std::vector<GifByteType>(image.RasterBits,
                                           image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height)};
    }
    // Closing happens only after the palette and raster have been copied into vectors, because
    // they point into memory owned by the decoded file. It runs whether or not decoding succeeded.
    DGifCloseFile(file, &error);
    return gif;
}

}  // namespace

// Each folder value must equal a path under the stage root or the share folder, including the
// trailing "/". The store is then copied to elsewhere/share/quillon and read again, and the
// program folder must follow it to elsewhere/bin/.
TEST(StagedInstallation, MachineStoreHoldsEveryValueTheProgramsReadAndMovesWithTheTree) {
    TempEnvironment environment;
    environment.Set("QUILLON_MACHINE_STORE", (kShare / "registry.ini").string());
    // kShare has the form <stage>/share/quillon, so two parent_path calls give the stage root; the
    // moved copy below keeps the same layout.
    const fs::path stage = kShare.parent_path().parent_path();
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_exe_folder"), stage / "bin/");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Hue_Ramp", L"Hue_Ramp_exe_folder"), stage / "bin/");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Corvane Paint\\Settings", L"corvane_pal_anim_ref_folder"),
              kShare / "webgl/");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Brackwell", L"corvane_image_data_folder"), kShare / "sample_data/");
    DWORD version = 0;
    EXPECT_EQ(RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Brackwell", L"corvane_data_sig", &version), 0);
    EXPECT_GE(version, 1u);
    // Each program's help collection (opened in tests/help).
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Corvane Paint\\Settings", L"Corvane_Paint_help_path"),
              kShare / "help/corvane_paint.qhc");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Lumimap\\Settings", L"Lumimap_help_path"),
              kShare / "help/lumimap.qhc");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_help_path"),
              kShare / "help/swatchPicker.qhc");
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Hue_Ramp", L"hue_ramp_help_path"), kShare / "help/hue_ramp.qhc");

    const fs::path moved = environment.Root() / "elsewhere" / "share" / "quillon" / "registry.ini";
    fs::create_directories(moved.parent_path());
    fs::copy_file(kShare / "registry.ini", moved);
    environment.Set("QUILLON_MACHINE_STORE", moved.string());
    EXPECT_EQ(MachineString(L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_exe_folder"),
              environment.Root() / "elsewhere" / "bin/");
}

// fruit_icy.gif must be 256 × 51 with 256 colours, and the pixel in column x must hold index x, so
// every row shows the palette in order. Each pair of neighbouring palette entries, the last and
// first included, must differ by at most 60 in summed RGB difference.
TEST(StagedInstallation, SampleDataHasTheFirstRunPaletteThePatternAndAnimatingPictures) {
    const fs::path samples = kShare / "sample_data";
    const std::optional<Gif> fruit = ReadGif(samples / "palettes" / "fruit_icy.gif");
    ASSERT_TRUE(fruit);
    EXPECT_EQ(fruit->width, 256);
    EXPECT_EQ(fruit->height, 51);
    EXPECT_EQ(fruit->colors, 256);
    for (int y = 0; y < fruit->height; ++y) {
        // Pixels are stored row by row with a width of 256, so y * 256 + x addresses column x of
        // row y.
        for (int x = 0; x < fruit->width; ++x) ASSERT_EQ(fruit->pixels[y * 256 + x], x) << x << "," << y;
    }
    // Good to animate: each entry close to the next, also from the last round to the first.
    for (int i = 0; i < 256; ++i) {
        const GifColorType a = fruit->palette[i];
        // The modulo wraps entry 255 around to entry 0, which checks the step from the last colour
        // back to the first.
        const GifColorType b = fruit->palette[(i + 1) % 256];
        EXPECT_LE(std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue), 60) << i;
    }

    // Every .gif under sample_data must decode with 256 colours, and there must be at least eight
    // such files. Those outside "palettes" must also use at least 200 distinct indices.
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(samples)) {
        if (entry.path().extension() != ".gif") continue;
        SCOPED_TRACE(entry.path().string());
        const std::optional<Gif> gif = ReadGif(entry.path());
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->colors, 256);
        ++pictures;
        if (entry.path().parent_path().filename() == "palettes") continue;
        // Long runs of many indices: the rotation has something to move.
        const std::set<GifByteType> used(gif->pixels.begin(), gif->pixels.end());
        EXPECT_GE(used.size(), 200u);
    }
    EXPECT_TRUE(fs::exists(samples / "leaves1.gif"));
    EXPECT_GE(pictures, 8);
}

// Makes what the installation ships in share/quillon: the sample tree that every program
// copies into the user's documents folder, and the machine store.
//   quillon_sample_data <share folder> <sample data version>

#include "data/generator/PaletteRecipes.h"
#include "data/generator/SamplePictures.h"
#include "platform/codec/GifFile.h"
#include "platform/win/RegistryStore.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A failed WriteGif becomes an exception carrying its message, which main prints before returning
// 1.
void Write(const fs::path& path, const IndexedPicture& picture) {
    QString error;
    if (!WriteGif(path, picture, &error)) {
        throw std::runtime_error("cannot write " + path.string() + ": " + error.toStdString());
    }
}

void WriteSampleTree(const fs::path& tree) {
    // The tree is cleared first, so files from an earlier run cannot remain beside the new ones.
    fs::remove_all(tree);
    fs::create_directories(tree / "palettes");
    for (const PaletteRecipe& recipe : PaletteRecipes()) {
        // With 256 samples each strip is 256 pixels wide and, at a fifth of that, 51 high, and
        // pixel column x shows entry x.
        Write(tree / "palettes" / (recipe.name + ".gif"), PaletteStrip(LoopPalette(recipe.stops, 256)));
    }
    Write(tree / "leaves1.gif", LeavesPattern());
    // Sample file names are relative to the tree root, beside the palettes folder.
    for (const SamplePicture& sample : SamplePictures()) Write(tree / sample.fileName, sample.picture);
}

// Every value the programs read from HKEY_LOCAL_MACHINE; folders and files relative to the
// store, so that the installation can be moved. The help collections are made beside it in
// help/ (help/CMakeLists.txt).
void WriteMachineStore(const fs::path& file, DWORD dataVersion) {
    fs::remove(file);
    RegistryStore store(file, RegistryStore::Access::ReadWrite);
    // Each entry names a key path, a value name and the value. Only the data version comes from
    // the command line; the rest are paths relative to the store file.
    const struct {
        const char* key;
        const char* name;
        RegistryValue value;
    } values[] = {
        {"Software\\Quillon\\Brackwell", "corvane_data_sig", dataVersion},
        {"Software\\Quillon\\Brackwell", "corvane_image_data_folder", StoreRelativePath{"sample_data/"}},
        {"Software\\Quillon\\Corvane Paint\\Settings", "corvane_pal_anim_ref_folder", StoreRelativePath{"webgl/"}},
        {"Software\\Quillon\\Swatch_Picker", "swatch_picker_exe_folder", StoreRelativePath{"../../bin/"}},
        {"Software\\Quillon\\Hue_Ramp", "Hue_Ramp_exe_folder", StoreRelativePath{"../../bin/"}},
        {"Software\\Quillon\\Corvane Paint\\Settings", "Corvane_Paint_help_path",
         StoreRelativePath{"help/corvane_paint.qhc"}},
        {"Software\\Quillon\\Lumimap\\Settings", "Lumimap_help_path", StoreRelativePath{"help/lumimap.qhc"}},
        {"Software\\Quillon\\Swatch_Picker", "swatch_picker_help_path", StoreRelativePath{"help/swatchPicker.qhc"}},
        {"Software\\Quillon\\Hue_Ramp", "hue_ramp_help_path", StoreRelativePath{"help/hue_ramp.qhc"}},
    };
    for (const auto& [key, name, value] : values) {
        // Set returns a Windows error code, and the first one other than ERROR_SUCCESS ends the
        // run with the values set so far.
        if (store.Set(QString::fromUtf8(key), QString::fromUtf8(name), value) != ERROR_SUCCESS) {
            throw std::runtime_error("cannot write the machine store " + file.string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The exit codes are 2 for wrong usage, 1 for any failure caught below and 0 for success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <share folder> <sample data version>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path share = argv[1];
        // std::stoul throws on text that is not a number or is out of range, and the handler below
        // reports it.
        const auto version = static_cast<DWORD>(std::stoul(argv[2]));
        fs::create_directories(share);
        // The tree is written before the store, so a failure while writing the tree leaves no
        // store written.
        WriteSampleTree(share / "sample_data");
        WriteMachineStore(share / "registry.ini", version);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

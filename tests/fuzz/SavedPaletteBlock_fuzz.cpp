// The saved palette block, read back by the first program of a session, and the same bytes
// scribbled over the shared block by a hostile process of the user while two programs use it.
#include "tests/fuzz/FuzzInput.h"

#include "lib/palette/PaletteShare.h"
#include "platform/win/RuntimeFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// A private runtime folder and data folder for the whole run, removed at its end.
struct FuzzFolders {
    // Makes a fresh folder under /tmp and points the runtime, data and shared-data variables into
    // it before any palette share connects, so every input reads and writes only there; aborts if
    // the folder cannot be made.
    FuzzFolders() {
        char folder[] = "/tmp/quillon-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        root = folder;
        setenv("QUILLON_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "shared").c_str(), 1);
        std::filesystem::create_directories(root / "data" / "Quillon");
        // The file each input overwrites, named with the same mapping number 1 that Connect(1, 0)
        // and OpenRuntimeFile use below.
        saved = root / "data" / "Quillon" / (PaletteShareMappingName(1) + ".dat");
    }
    ~FuzzFolders() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    std::filesystem::path root;
    std::filesystem::path saved;
};

// Reads a little-endian 16-bit word at offset at, or 0 when the input is too short: bytes 0x34 and
// 0x12 at offsets 1 and 2 give 0x1234.
WORD WordAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at + 1 < size ? static_cast<WORD>(data[at] | data[at + 1] << 8) : WORD{0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the folders are made once per process and removed by the destructor when the run
    // ends.
    static const FuzzFolders folders;
    const std::filesystem::path& saved = folders.saved;
    // Truncates first, so no bytes of an earlier, longer input survive.
    std::ofstream(saved, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    CPaletteShare first;
    // Connecting and reading the palette must succeed whatever bytes were saved; aborting makes a
    // refusal a crash the fuzzer reports.
    if (first.Connect(1, 0) != 0) std::abort();
    LOGPALETTE palette{};
    DWORD counter = 0;
    if (!first.ReadPalette(&palette, &counter, nullptr)) std::abort();

    const int block = OpenRuntimeFile(PaletteShareMappingName(1), O_RDWR);
    if (block < 0) std::abort();
    // Overwrites the live block from offset 0 with at most one block's worth of input while first
    // stays connected; a short input leaves the rest as first wrote it.
    if (pwrite(block, data, std::min<std::size_t>(size, sizeof(SharedPaletteBlock)), 0) < 0) std::abort();
    close(block);

    CPaletteShare second;
    // Unchecked, so the calls below run whether or not the damaged block lets second join.
    second.Connect(1, 0);
    first.ReadPalette(&palette, &counter, nullptr);
    first.WritePalette(&palette, &counter, 0, kMaxPaletteEntries);
    // Maps the first byte to a rotation of -128 to 127; an empty input rotates by 1.
    first.RotateSharedPalette(size > 0 ? data[0] - 128 : 1, &counter);
    first.SetClientParams(WordAt(data, size, 1), WordAt(data, size, 3), WordAt(data, size, 5), WordAt(data, size, 7));
    PaletteShareSettings settings{};
    // Raw settings from the front of the input, zero past its end.
    std::memcpy(&settings, data, std::min(size, sizeof settings));
    second.SetSharedSettings(settings);
    second.GetClientCount();
    second.PeekChangeCount();
    second.Disconnect();
    first.Disconnect();
    std::filesystem::remove(saved);
    return 0;
}

// The GIF reader, as the programs open a picture.
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadAsPicture(data, size, "GIF8");
    return 0;
}

// The PNG reader, as the programs open a picture.
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadAsPicture(data, size, "\x89PNG\r\n\x1a\n");
    return 0;
}

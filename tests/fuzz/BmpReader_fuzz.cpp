// The BMP readers: the image-file loader (later headers, RLE8) and the image classes' own
// reader of classic bitmaps.
#include "tests/fuzz/FuzzInput.h"

#include "lib/image/DibFactory.h"
#include "platform/mfc/File.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadAsPicture(data, size, "BM");
    CFile file;
    if (!file.Open(FuzzInputFile(data, size), CFile::modeRead)) return 0;
    if (const auto image = CreateDibFromBmp(&file)) image->ReadBmp(&file);
    return 0;
}

// The photo reader: JPEG and TIFF files, with what their EXIF data says of the orientation,
// through the path on which Lumimap opens a photograph (decoded once, within the cap, turned
// upright) and on to grey indices.
#include "tests/fuzz/FuzzInput.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "lib/image/ImageHelpers.h"

#include <cstdlib>
#include <cstring>

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* signature, std::size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!StartsWith(data, size, "\xff\xd8", 2) && !StartsWith(data, size, "II*", 3) &&
        !StartsWith(data, size, "MM\0*", 4)) {
        return 0;
    }
    CDib8Bit indexed;
    CDib24Bit photo;
    const int depth = LoadImageFileByDepth(FuzzInputFile(data, size), &indexed, &photo);
    if (depth == 8) ReadEveryRow(indexed);
    if (depth != 24) return 0;
    ReadEveryRow(photo);
    CDib8Bit grey;
    const CSize picture = photo.GetSize();
    if (grey.CreateDib(picture.cx, picture.cy, 0, 0, nullptr) == 0 && MapRgbToGrayIndex(&grey, &photo, 1, 255) != 1) {
        std::abort();
    }
    return 0;
}

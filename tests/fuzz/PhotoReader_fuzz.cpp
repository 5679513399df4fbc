// The photo reader: JPEG and TIFF files, with what their EXIF data says of the orientation,
// through the path on which Lumimap opens a photograph (decoded once, within the cap, turned
// upright) and on to grey indices, whole or line by line as decoded.
#include "tests/fuzz/FuzzInput.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "lib/image/ImageFiles.h"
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
    const auto path = FuzzInputFile(data, size);
    CDib8Bit indexed;
    CDib24Bit photo;
    const int depth = LoadImageFileByDepth(path, &indexed, &photo);
    // A progressive JPEG whose colours are past the cap may fit as grey indices alone.
    const bool tooLargeWhole = depth == -1 && LastImageFileError().startsWith("The picture is too large");
    // Mapped line by line as decoded, the picture must give what it gives mapped whole.
    CDib8Bit asDecoded;
    const int depthAsDecoded = LoadImageFileAsIndices(path, &asDecoded, 1, 255, 0);
    if (depthAsDecoded != depth && !(tooLargeWhole && depthAsDecoded == 24)) std::abort();
    if (depth == 8) {
        ReadEveryRow(indexed);
        if (ImagesEqual(&asDecoded, &indexed) != 1) std::abort();
    }
    if (depth != 24) return 0;
    ReadEveryRow(photo);
    CDib8Bit grey;
    const CSize picture = photo.GetSize();
    if (grey.CreateDib(picture.cx, picture.cy, 0, 0, nullptr) == 0 &&
        (MapRgbToGrayIndex(&grey, &photo, 1, 255) != 1 || PixelsEqual(&grey, &asDecoded) != 1)) {
        std::abort();
    }
    return 0;
}

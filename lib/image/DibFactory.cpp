#include "lib/image/DibFactory.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibBmp.h"
#include "lib/image/PackedDib.h"

std::unique_ptr<CDib> CreateDibFromPackedDib(GlobalBlock& block) {
    const auto inspected = InspectPackedDib(block);
    if (!inspected) return nullptr;
    std::unique_ptr<CDib> image;
    if (inspected->layout.bitsPerPixel == 8) {
        image = std::make_unique<CDib8Bit>();
    } else {
        image = std::make_unique<CDib24Bit>();
    }
    if (image->AttachDib(block) != 0) return nullptr;
    return image;
}

std::unique_ptr<CDib> CreateDibFromBmp(CFile* file) { return CreateDibOfBmpDepth(PeekBmpDepth(file)); }

std::unique_ptr<CDib> CreateDibOfBmpDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return std::make_unique<CDib8Bit>();
    case 24:
        return std::make_unique<CDib24Bit>();
    default:
        return nullptr;
    }
}

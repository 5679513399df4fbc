/*
 * Performs BMP reading and writing on a descriptor the caller owns. Each call wraps the descriptor
 * in an unbuffered QFile that does not close it and hands the file to the library's BMP code
 * through a DeviceStream. The bit depth comes from the image's dynamic type.
 */
#include "holder/HolderBmp.h"

#include "holder/HolderDib24Bit.h"
#include "holder/HolderDib8Bit.h"
#include "lib/image/DibBmp.h"
#include "platform/codec/DeviceStream.h"

#include <QFile>

namespace {

// Unbuffered, so that the descriptor's own position follows every read and write.
bool OpenDescriptor(QFile& file, int fileDescriptor, QIODevice::OpenMode mode) {
    // A negative descriptor is refused before any open is attempted.
    return fileDescriptor >= 0 && file.open(fileDescriptor, mode | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
}

int DepthOf(const CDib& image) {
    if (dynamic_cast<const CDib8Bit*>(&image)) return 8;
    if (dynamic_cast<const CDib24Bit*>(&image)) return 24;
    // For any other image kind this returns 0, and ReadBmp then returns -1 without touching the
    // file.
    return 0;
}

}  // namespace

int ReadBmp(CDib& image, int fileDescriptor) {
    const int depth = DepthOf(image);
    QFile file;
    if (depth == 0 || !OpenDescriptor(file, fileDescriptor, QIODevice::ReadOnly)) return -1;
    DeviceStream stream(file);
    return ReadBmpInto(image, stream, depth);
}

int WriteBmp(const CDib& image, int fileDescriptor) {
    QFile file;
    if (!OpenDescriptor(file, fileDescriptor, QIODevice::WriteOnly)) return -1;
    DeviceStream stream(file);
    return WriteBmpFrom(image, stream);
}

std::unique_ptr<CDib> CreateDibFromBmp(int fileDescriptor) {
    QFile file;
    if (!OpenDescriptor(file, fileDescriptor, QIODevice::ReadOnly)) return nullptr;
    DeviceStream stream(file);
    // Only depths 8 and 24 produce a holder; any other result from PeekBmpDepth gives null.
    switch (PeekBmpDepth(stream)) {
    case 8:
        return std::make_unique<CHolderDib8Bit>();
    case 24:
        return std::make_unique<CHolderDib24Bit>();
    default:
        return nullptr;
    }
}

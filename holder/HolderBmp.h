#pragma once
// BMP input and output through an open file descriptor that the caller has positioned:
// the bitmap is read from, or written at, the descriptor's position, which ends just
// behind it. The format and its checks are the library's BMP reader and writer.

#include "lib/image/Dib.h"

#include <memory>

// Reads the bitmap into an empty 8- or 24-bit image; 0 or -1 (the image may then be half made).
int ReadBmp(CDib& image, int fileDescriptor);
// Writes a filled 8- or 24-bit image; 0 or -1.
int WriteBmp(const CDib& image, int fileDescriptor);
// A new, empty holder picture of the kind the bitmap at the descriptor's position holds; null when
// the reader would refuse it. The position is restored.
std::unique_ptr<CDib> CreateDibFromBmp(int fileDescriptor);

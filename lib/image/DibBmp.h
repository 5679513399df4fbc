#pragma once
// BMP files read into and written from images through the framework's file object;
// the byte format itself is the codec's. All reads are relative to the file's position,
// so a bitmap can sit in the middle of a larger file.

#include "lib/image/Dib.h"

class ByteStream;

// Reads the bitmap at the file's position into an empty image of the given depth;
// 0 or -1. Headers, colour count, offsets and the pixel block's size are all checked
// against the file before the image is created.
int ReadBmpInto(CDib& image, CFile* file, int bitsPerPixel);
int ReadBmpInto(CDib& image, ByteStream& stream, int bitsPerPixel);
// Writes a filled 8- or 24-bit image as a BMP file; 0 or -1. An 8-bit image without
// colours is refused: a table of 0 entries would read back as 256.
int WriteBmpFrom(const CDib& image, CFile* file);
int WriteBmpFrom(const CDib& image, ByteStream& stream);
// The depth (8 or 24) of a bitmap the reader would take at the file's position, 0
// otherwise; the position is restored.
int PeekBmpDepth(CFile* file);
int PeekBmpDepth(ByteStream& stream);
// Reads the program's bitmap resource with that id (":/bitmaps/<id>.bmp") into an empty image.
int LoadBitmapResourceInto(CDib& image, UINT resourceId, int bitsPerPixel);

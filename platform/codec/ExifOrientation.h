#pragma once
// The orientation a picture file states in its EXIF data (tag 274), as the image-file library
// reports it: the first byte of the tag's value in the machine's own byte order. A JPEG states
// it in its first APP1 "Exif" segment, a TIFF in its first directory. Every offset and count in
// the file is checked against the file before it is followed.

#include <QIODevice>

#include <optional>

// Nothing when the file states no orientation, or one whose value lies outside the file.
std::optional<int> JpegExifOrientation(QIODevice& file);
std::optional<int> TiffOrientation(QIODevice& file);

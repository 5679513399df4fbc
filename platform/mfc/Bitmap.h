#pragma once
// A bitmap of the program's resources, as picture controls show it: the BMP file
// ":/bitmaps/<id>.bmp" of the program's Qt resources, read by the project's BMP reader.

#include "platform/win/WindowMessage.h"
#include "platform/win/WinTypes.h"

#include <QImage>

class CBitmap {
public:
    // FALSE, leaving the bitmap as it was, when the resource is missing or not an
    // uncompressed 8- or 24-bit bitmap.
    BOOL LoadBitmap(UINT resourceId);

    CSize GetSize() const { return CSize{m_image.width(), m_image.height()}; }
    const QImage& GetImage() const { return m_image; }

private:
    QImage m_image;
};

#include "lib/image/Dib24Bit.h"
#include "lib/image/DibBmp.h"
#include "lib/image/ImageFiles.h"

int CDib24Bit::ReadBmp(CFile* file) { return ReadBmpInto(*this, file, 24); }

int CDib24Bit::LoadBitmapResource(UINT resourceId) { return LoadBitmapResourceInto(*this, resourceId, 24); }

int CDib24Bit::SaveImageFile(const std::filesystem::path& path, int format) const {
    return format == 1 ? SaveDibImageFile(*this, path, format) : -1;
}

int CDib24Bit::WriteBmp(CFile* file) const { return WriteBmpFrom(*this, file); }

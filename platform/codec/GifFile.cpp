#include "platform/codec/GifFile.h"

#include <QSaveFile>

#include <gif_lib.h>

#include <memory>

namespace {

int WriteToSaveFile(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return static_cast<int>(file->write(reinterpret_cast<const char*>(bytes), count));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

bool WriteGif(const std::filesystem::path& path, const IndexedPicture& picture, QString* error) {
    const int colors = static_cast<int>(picture.palette.size());
    if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF || picture.height > 0xFFFF) {
        return Fail(error, QStringLiteral("A GIF picture is 1 to 65535 pixels wide and high."));
    }
    if (colors < 1 || colors > 256) return Fail(error, QStringLiteral("A GIF palette has 1 to 256 colours."));
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return Fail(error, QStringLiteral("The picture's pixels do not match its size."));
    }

    const int tableSize = 1 << GifBitSize(colors);
    std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(tableSize, nullptr));
    if (!map) return Fail(error, QStringLiteral("Out of memory."));
    for (int i = 0; i < tableSize; ++i) {
        const PaletteColor color = i < colors ? picture.palette[static_cast<std::size_t>(i)] : PaletteColor{};
        map->Colors[i] = {color.red, color.green, color.blue};
    }

    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, file.errorString());
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&file, WriteToSaveFile, &code));
    if (!gif) return Fail(error, QString::fromUtf8(GifErrorString(code)));
    EGifSetGifVersion(gif.get(), true);
    bool written = EGifPutScreenDesc(gif.get(), picture.width, picture.height, map->BitsPerPixel, 0, map.get()) ==
                       GIF_OK &&
                   EGifPutImageDesc(gif.get(), 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < picture.height; ++y) {
        auto* row = const_cast<GifPixelType*>(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
        written = EGifPutLine(gif.get(), row, picture.width) == GIF_OK;
    }
    const int writeError = gif->Error;
    GifFileType* raw = gif.release();
    written = EGifCloseFile(raw, &code) == GIF_OK && written;
    if (!written) {
        file.cancelWriting();
        return Fail(error, QString::fromUtf8(GifErrorString(writeError != 0 ? writeError : code)));
    }
    if (!file.commit()) return Fail(error, file.errorString());
    return true;
}

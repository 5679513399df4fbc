/*
 * Writes an indexed picture as a single-frame GIF and reads the first frame of a GIF into one,
 * through giflib. Writing checks size, palette and pixel count, builds a power-of-two colour map,
 * and streams rows through a callback into a CheckedSaveFile. That file is committed or cancelled
 * by the outcome. Reading checks the screen size against a byte limit, skips extensions until the
 * first image descriptor, takes its local or the global colour map, and decodes that frame into a
 * screen-sized picture. Deleter structs close giflib handles on every early return.
 */
#include "platform/codec/GifFile.h"

#include "platform/win/CheckedSaveFile.h"
#include "platform/win/HugePages.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// giflib's output callback: UserData is the CheckedSaveFile handed to EGifOpen, and the byte count
// the write reports goes back to giflib.
int WriteToSaveFile(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* file = static_cast<CheckedSaveFile*>(gif->UserData);
    return static_cast<int>(file->write(reinterpret_cast<const char*>(bytes), count));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

struct GifReaderCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// giflib's text for an error code; it has none for some failures.
QString GifMessage(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromUtf8(text) : QStringLiteral("The GIF file is damaged.");
}

bool GifFail(QString* error, const GifFileType* gif) { return Fail(error, GifMessage(gif->Error)); }

// Skips an extension block and its sub-blocks.
bool SkipExtension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    // DGifGetExtension yields the first sub-block, and each DGifGetExtensionNext gives the next
    // until the block pointer is null, leaving the decoder at the next record.
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

// Room for the whole picture, to be faulted in by huge pages where the system allows.
void ReservePixels(IndexedPicture& picture) {
    // Reserved while empty, so data() points at the whole allocation when the advice is given. The
    // later resizes and assign stay within this capacity and do not move it.
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    AdviseHugePages(picture.pixels.data(), picture.pixels.capacity());
}

// A frame of exactly the screen, lines in order (the usual GIF): its lines are decoded straight
// into the picture, each line's memory written once.
bool ReadScreenFrame(GifFileType* gif, IndexedPicture& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    picture.pixels.clear();
    ReservePixels(picture);
    for (int row = 0; row < picture.height; ++row) {
        const std::size_t start = picture.pixels.size();
        // Each row grows the vector by one line within the reserved capacity, so the pointer
        // passed to DGifGetLine stays valid.
        picture.pixels.resize(start + width);
        if (DGifGetLine(gif, picture.pixels.data() + start, picture.width) != GIF_OK) return false;
    }
    return true;
}

// Reads the frame's lines (in the four passes of an interlaced frame) and copies the
// part inside the screen into the picture, the rest of which holds the background.
bool ReadFrame(GifFileType* gif, IndexedPicture& picture, std::uint8_t background) {
    const GifImageDesc& frame = gif->Image;
    if (!frame.Interlace && frame.Left == 0 && frame.Top == 0 && frame.Width == picture.width &&
        frame.Height == picture.height) {
        return ReadScreenFrame(gif, picture);
    }
    ReservePixels(picture);
    // Screen-sized and filled with the background, so pixels the frame does not cover show it.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, background);
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    // Frame columns are clipped to the screen. E.g. a 100-wide screen and a frame at Left 90,
    // Width 20 give left 90 and right 100, so 10 bytes are copied from the line's start.
    const int left = std::clamp(frame.Left, 0, picture.width);
    const int right = std::clamp(frame.Left + frame.Width, 0, picture.width);
    auto readLine = [&](int row) {
        // Every line is decoded even when it falls outside the screen, since the decoder must
        // consume it before the next one.
        if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
        const int y = frame.Top + row;
        if (y >= 0 && y < picture.height && left < right) {
            std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width + left,
                        line.data() + (left - frame.Left), static_cast<std::size_t>(right - left));
        }
        return true;
    };
    if (!frame.Interlace) {
        for (int row = 0; row < frame.Height; ++row) {
            if (!readLine(row)) return false;
        }
        return true;
    }
    // Interlace order: pass 1 takes rows 0, 8, 16…, pass 2 rows 4, 12…, pass 3 rows 2, 6…, and
    // pass 4 the odd rows.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) {
            if (!readLine(row)) return false;
        }
    }
    return true;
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

    // GIF colour tables hold a power of two entries. E.g. 5 colours take 3 bits and an 8-entry
    // table, with entries 5 to 7 set to a default PaletteColor.
    const int tableSize = 1 << GifBitSize(colors);
    std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(tableSize, nullptr));
    if (!map) return Fail(error, QStringLiteral("Out of memory."));
    for (int i = 0; i < tableSize; ++i) {
        const PaletteColor color = i < colors ? picture.palette[static_cast<std::size_t>(i)] : PaletteColor{};
        map->Colors[i] = {color.red, color.green, color.blue};
    }

    CheckedSaveFile file(path);
    if (!file.Open(error)) return false;
    int code = 0;
    // &file becomes the handle's UserData, which WriteToSaveFile reads back.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&file, WriteToSaveFile, &code));
    if (!gif) return Fail(error, GifMessage(code));
    EGifSetGifVersion(gif.get(), true);
    // Writes one global table sized by the map's bits with background index 0, then a single
    // non-interlaced frame covering the screen with no local table.
    bool written = EGifPutScreenDesc(gif.get(), picture.width, picture.height, map->BitsPerPixel, 0, map.get()) ==
                       GIF_OK &&
                   EGifPutImageDesc(gif.get(), 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < picture.height; ++y) {
        // const_cast is needed because EGifPutLine takes a non-const pointer; rows go out top to
        // bottom.
        auto* row = const_cast<GifPixelType*>(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
        written = EGifPutLine(gif.get(), row, picture.width) == GIF_OK;
    }
    // The error code is read before closing because EGifCloseFile frees the handle; release keeps
    // the deleter from closing it a second time.
    const int writeError = gif->Error;
    GifFileType* raw = gif.release();
    written = EGifCloseFile(raw, &code) == GIF_OK && written;
    if (!written) {
        // A write error is reported ahead of the close's code, and the partial file is cancelled
        // rather than committed.
        Fail(error, GifMessage(writeError != 0 ? writeError : code));
        file.Cancel(error);
        return false;
    }
    return file.Commit(error);
}

bool ReadGif(const std::filesystem::path& path, std::size_t maxPixelBytes, IndexedPicture& picture, QString* error) {
    int code = 0;
    std::unique_ptr<GifFileType, GifReaderCloser> gif(DGifOpenFileName(path.c_str(), &code));
    if (!gif) return Fail(error, GifMessage(code));
    if (gif->SWidth < 1 || gif->SHeight < 1) return Fail(error, QStringLiteral("The GIF's screen has no pixels."));
    // At one byte per pixel, the screen area is measured against the byte limit, in 64 bits,
    // before any pixel memory exists.
    if (static_cast<std::uint64_t>(gif->SWidth) * gif->SHeight > maxPixelBytes) {
        return Fail(error, QStringLiteral("The picture is too large."));
    }
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return GifFail(error, gif.get());
        if (record == TERMINATE_RECORD_TYPE) return Fail(error, QStringLiteral("The GIF holds no picture."));
        if (record == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif.get())) return GifFail(error, gif.get());
            continue;
        }
        // Record types other than extensions, image descriptors and the terminator are passed
        // over.
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return GifFail(error, gif.get());
        if (gif->Image.Width < 1 || gif->Image.Height < 1) {
            return Fail(error, QStringLiteral("The GIF frame is empty."));
        }
        // A frame's own table wins over the screen's, and the palette takes that table's colours.
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount < 1 || map->ColorCount > 256) {
            return Fail(error, QStringLiteral("The GIF has no usable colour table."));
        }
        picture.width = gif->SWidth;
        picture.height = gif->SHeight;
        picture.palette.resize(static_cast<std::size_t>(map->ColorCount));
        for (int i = 0; i < map->ColorCount; ++i) {
            picture.palette[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
        }
        // The screen's background index counts only when a global table exists; otherwise it is 0.
        const auto background = static_cast<std::uint8_t>(gif->SColorMap ? gif->SBackGroundColor : 0);
        if (!ReadFrame(gif.get(), picture, background)) return GifFail(error, gif.get());
        // Only the first frame is read, and the deleter closes the handle without reading the
        // rest.
        return true;
    }
}

/*
 * Tracks whether the clipboard is open in one flag and hands CF_DIB blocks to the current
 * ClipboardService. The desktop service parses the packed bitmap with ImageOf into a QImage and
 * puts that on Qt's clipboard; a test may Replace the service. The calls run as OpenClipboard,
 * EmptyClipboard, SetClipboardData, CloseClipboard, and SetClipboardData fails unless the
 * clipboard is open.
 */
#include "platform/mfc/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstring>

namespace {

ClipboardService* replacement = nullptr;
bool clipboardOpen = false;

// The 40-byte bitmap info header. It is copied out with memcpy, so the block needs no particular
// alignment.
struct PackedHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t sizeImage;
    std::int32_t xPelsPerMeter;
    std::int32_t yPelsPerMeter;
    std::uint32_t clrUsed;
    std::uint32_t clrImportant;
};
static_assert(sizeof(PackedHeader) == 40);

// A bottom-up, uncompressed 8- or 24-bit packed bitmap as a picture; null for anything else.
QImage ImageOf(const GlobalBlock& block) {
    // A block too short for the header gives a null image.
    if (block.Size() < sizeof(PackedHeader)) return {};
    PackedHeader header;
    std::memcpy(&header, block.Lock(), sizeof header);
    if (header.size != sizeof header || header.width <= 0 || header.height <= 0 || header.compression != 0 ||
        (header.bitCount != 8 && header.bitCount != 24) || header.clrUsed > 256) {
        return {};
    }
    // An 8-bit bitmap with clrUsed 0 has the full 256-entry table; a 24-bit one has none.
    const std::size_t colours = header.bitCount == 8 ? (header.clrUsed ? header.clrUsed : 256) : 0;
    // Rows are padded to four bytes: a 10-pixel 24-bit row has 30 bytes and a stride of 32.
    const std::size_t stride = (static_cast<std::size_t>(header.width) * header.bitCount / 8 + 3) / 4 * 4;
    const std::size_t offset = sizeof header + colours * 4;
    // Dividing the remaining size by the stride, rather than multiplying stride by height, keeps
    // this check from overflowing.
    if (block.Size() < offset || (block.Size() - offset) / stride < static_cast<std::size_t>(header.height)) return {};
    const BYTE* bytes = block.Lock();
    QImage image(header.width, header.height, header.bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    // A null image, for instance one too large to allocate, is refused.
    if (image.isNull()) return {};
    if (header.bitCount == 8) {
        QList<QRgb> table;
        for (std::size_t i = 0; i < colours; ++i) {
            const BYTE* quad = bytes + sizeof header + i * 4;
            // Table entries are stored blue, green, red, reserved.
            table << qRgb(quad[2], quad[1], quad[0]);
        }
        image.setColorTable(table);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * header.bitCount / 8;
    for (int y = 0; y < header.height; ++y) {
        // Stored row 0 is the picture's bottom line, so it lands on the image's last scan line.
        std::memcpy(image.scanLine(header.height - 1 - y), bytes + offset + static_cast<std::size_t>(y) * stride, rowBytes);
    }
    return image;
}

}  // namespace

ClipboardService& ClipboardService::Current() {
    static DesktopClipboard desktop;
    return replacement ? *replacement : desktop;
}

void ClipboardService::Replace(ClipboardService* service) { replacement = service; }

bool DesktopClipboard::SetDib(const GlobalBlock& packedDib) {
    const QImage image = ImageOf(packedDib);
    // Qt's clipboard exists only in a GUI application; without one this fails.
    if (image.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

BOOL OpenClipboard(CWnd* /*owner*/) {
    // Only one opening at a time. The owner is not recorded.
    if (clipboardOpen) return FALSE;
    clipboardOpen = true;
    return TRUE;
}

// Only reports whether the clipboard is open; no content is held here to empty.
BOOL EmptyClipboard() { return clipboardOpen ? TRUE : FALSE; }

BOOL SetClipboardData(UINT format, GlobalBlock& block) {
    if (!clipboardOpen || format != CF_DIB || block.IsNull() || !ClipboardService::Current().SetDib(block)) return FALSE;
    // The clipboard owns what it was given.
    block.Free();
    return TRUE;
}

BOOL CloseClipboard() {
    // Closing an already closed clipboard returns FALSE and leaves it closed.
    const BOOL wasOpen = clipboardOpen ? TRUE : FALSE;
    clipboardOpen = false;
    return wasOpen;
}

/*
 * Converts an 8-bit indexed picture to 32-bit RGB through a PaletteLookup, scaling the from
 * rectangle onto to. Only the clipped destination pixels that map inside the picture are
 * converted. Visible finds that rectangle; Convert writes into the blitter's own buffer or into a
 * caller's target. ConvertVisible precomputes row pointers, and column indices when scaled, then
 * splits the rows between the caller and pool threads. Picture rows run bottom-up, and m_buffer,
 * m_columns and m_rows are reused between calls.
 */
#include "platform/mfc/PaletteBlitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <latch>
#include <thread>

#include <QThreadPool>

namespace {

// Below this many pixels another thread costs more than it saves.
constexpr std::int64_t kPixelsPerThread = 1 << 18;
// The calling thread counts as one of these.
constexpr unsigned kMaxThreads = 4;

// A half-open run [first, last).
struct Mapping {
    int first;
    int last;
};

// The destinations in [first, last) whose source index lies inside [0, limit).
Mapping ValidRange(int first, int last, int limit, auto sourceOf) {
    while (first < last && (sourceOf(first) < 0 || sourceOf(first) >= limit)) ++first;
    while (last > first && (sourceOf(last - 1) < 0 || sourceOf(last - 1) >= limit)) --last;
    return {first, last};
}

// Helper threads kept for the program's life, so that a paint does not wait for new ones.
struct HelperPool : QThreadPool {
    HelperPool() {
        // The caller converts one share itself, so the pool holds 4 - 1 = 3 threads; expiry -1
        // keeps them alive.
        setMaxThreadCount(static_cast<int>(kMaxThreads) - 1);
        setExpiryTimeout(-1);
    }
};

QThreadPool& Helpers() {
    static HelperPool pool;
    return pool;
}

void ConvertRow(const BYTE* in, QRgb* out, int count, const QRgb* colours) {
    int i = 0;
    // Eight indices read at once keep the loads off the critical path.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t indices;
        // memcpy reads the eight index bytes with no alignment requirement.
        std::memcpy(&indices, in + i, sizeof indices);
        for (int k = 0; k < 8; ++k) out[i + k] = colours[(indices >> (8 * k)) & 0xFF];
    }
    for (; i < count; ++i) out[i] = colours[in[i]];
}

void ConvertScaled(const BYTE* in, const int* columns, QRgb* out, int count, const QRgb* colours) {
    // columns[i] is the source column for destination column i, with repeats or gaps when scaled.
    for (int i = 0; i < count; ++i) out[i] = colours[in[columns[i]]];
}

}  // namespace

namespace {

// The picture column shown at destination column dx, and the picture row at dy.
struct Mapper {
    int Column(int dx) const {
        // The 64-bit product avoids overflow. Example: with from x 0 width 100 and to x 50 width
        // 200, dx 51 gives 0 and dx 53 gives 1.
        return from.x() + static_cast<int>(std::int64_t{dx - to.x()} * from.width() / to.width());
    }
    int Row(int dy) const {
        // Bottom-up rows. Example: with from (0,0,10,10) and to (0,0,20,20), dy 0 gives row 9 and
        // dy 19 gives 9 - 9 = 0.
        return from.y() + from.height() - 1 - static_cast<int>(std::int64_t{dy - to.y()} * from.height() / to.height());
    }
    const QRect& from;
    const QRect& to;
};

}  // namespace

QRect PaletteBlitter::Visible(const Source& source, const QRect& from, const QRect& to, const QRect& clip) {
    const QRect area = to.intersected(clip);
    if (!source.bits || area.isEmpty() || from.isEmpty() || source.width <= 0 || source.height <= 0) return {};
    // The map is monotonic, so the destinations that show picture pixels form one run.
    const Mapper map{from, to};
    const Mapping xs = ValidRange(area.left(), area.left() + area.width(), source.width,
                                  [&](int dx) { return map.Column(dx); });
    const Mapping ys = ValidRange(area.top(), area.top() + area.height(), source.height,
                                  [&](int dy) { return map.Row(dy); });
    // No destination pixel maps inside the picture.
    if (xs.last <= xs.first || ys.last <= ys.first) return {};
    return {xs.first, ys.first, xs.last - xs.first, ys.last - ys.first};
}

QRect PaletteBlitter::Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                              const PaletteLookup& lookup) {
    const QRect visible = Visible(source, from, to, clip);
    if (visible.isEmpty()) return {};
    // The buffer only grows, each dimension keeping its largest size so far.
    if (m_buffer.width() < visible.width() || m_buffer.height() < visible.height()) {
        m_buffer = QImage(std::max(visible.width(), m_buffer.width()), std::max(visible.height(), m_buffer.height()),
                          QImage::Format_RGB32);
        if (m_buffer.isNull()) return {};
    }
    // The target's origin is the visible corner, so the first pixel lands at buffer (0, 0).
    ConvertVisible(source, from, to, visible, lookup, {m_buffer.bits(), m_buffer.bytesPerLine(), visible.topLeft()});
    return visible;
}

QRect PaletteBlitter::Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                              const PaletteLookup& lookup, const Target& target) {
    const QRect visible = Visible(source, from, to, clip);
    if (!visible.isEmpty() && target.bits) ConvertVisible(source, from, to, visible, lookup, target);
    // Without target bits nothing is drawn, and the result is empty even when something was
    // visible.
    return target.bits ? visible : QRect();
}

void PaletteBlitter::ConvertVisible(const Source& source, const QRect& from, const QRect& to, const QRect& visible,
                                    const PaletteLookup& lookup, const Target& target) {
    const Mapper map{from, to};
    const int width = visible.width();
    const int height = visible.height();
    // Only the widths are compared; vertical scaling is always handled through the row pointers.
    const bool unscaled = from.width() == to.width();
    // Unscaled, the source columns run on from this one.
    const int firstColumn = map.Column(visible.left());
    if (!unscaled) {
        m_columns.resize(static_cast<std::size_t>(width));
        for (int i = 0; i < width; ++i) m_columns[static_cast<std::size_t>(i)] = map.Column(visible.left() + i);
    }
    m_rows.resize(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        // One source row pointer per destination row; rows repeat or are skipped when scaled
        // vertically.
        m_rows[static_cast<std::size_t>(i)] = source.bits + map.Row(visible.top() + i) * source.stride;
    }

    // Offset from the target's origin, at 4 bytes per pixel.
    BYTE* const first = target.bits + std::ptrdiff_t{visible.top() - target.origin.y()} * target.stride +
                        std::ptrdiff_t{visible.left() - target.origin.x()} * 4;
    const std::ptrdiff_t targetStride = target.stride;
    const int* columns = unscaled ? nullptr : m_columns.data();
    const BYTE* const* rows = m_rows.data();
    // Captures plain copies for the pool threads; the lookup is captured by reference and copied
    // inside.
    const auto convertRows = [=, &lookup](int firstRow, int lastRow) {
        // A table and a count of the thread's own, so that writes to the target cannot be
        // taken to change them.
        const PaletteLookup colours = lookup;
        for (int r = firstRow; r < lastRow; ++r) {
            auto* out = reinterpret_cast<QRgb*>(first + r * targetStride);
            if (columns) {
                ConvertScaled(rows[r], columns, out, width, colours.data());
            } else {
                ConvertRow(rows[r] + firstColumn, out, width, colours.data());
            }
        }
    };

    const std::int64_t pixels = std::int64_t{width} * height;
    // One thread per 262,144 pixels, at least 1 and at most min(hardware threads, 4). Example:
    // 1920×1080 = 2,073,600 pixels gives 7, so 4 threads on a machine with 4 or more.
    const unsigned threads = static_cast<unsigned>(std::clamp<std::int64_t>(
        pixels / kPixelsPerThread, 1, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)));
    // Counts the helpers only, not the caller.
    std::latch done(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
        // Thread t takes rows [h·t/n, h·(t+1)/n). Example: h 1080 with 4 threads gives 270-540,
        // 540-810 and 810-1080.
        const int firstRow = static_cast<int>(std::int64_t{height} * t / threads);
        const int lastRow = static_cast<int>(std::int64_t{height} * (t + 1) / threads);
        // Captured by reference; the latch wait below keeps them alive until every helper is done.
        Helpers().start([&convertRows, &done, firstRow, lastRow] {
            convertRows(firstRow, lastRow);
            done.count_down();
        });
    }
    // The caller's share is [0, h/n), which ends where thread 1's share begins.
    convertRows(0, static_cast<int>(height / threads));
    // The rows must all be written before ConvertVisible returns, since the caller uses the target
    // right after.
    done.wait();
}

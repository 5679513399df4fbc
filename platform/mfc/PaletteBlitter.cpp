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
constexpr unsigned kMaxThreads = 4;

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
        std::memcpy(&indices, in + i, sizeof indices);
        for (int k = 0; k < 8; ++k) out[i + k] = colours[(indices >> (8 * k)) & 0xFF];
    }
    for (; i < count; ++i) out[i] = colours[in[i]];
}

void ConvertScaled(const BYTE* in, const int* columns, QRgb* out, int count, const QRgb* colours) {
    for (int i = 0; i < count; ++i) out[i] = colours[in[columns[i]]];
}

}  // namespace

QRect PaletteBlitter::Convert(const Source& source, const QRect& from, const QRect& to, const QRect& clip,
                              const PaletteLookup& lookup) {
    const QRect area = to.intersected(clip);
    if (!source.bits || area.isEmpty() || from.isEmpty() || source.width <= 0 || source.height <= 0) return {};

    // The map is monotonic, so the destinations that show picture pixels form one run.
    const auto column = [&](int dx) {
        return from.x() + static_cast<int>(std::int64_t{dx - to.x()} * from.width() / to.width());
    };
    const auto row = [&](int dy) {
        return from.y() + from.height() - 1 - static_cast<int>(std::int64_t{dy - to.y()} * from.height() / to.height());
    };
    const Mapping xs = ValidRange(area.left(), area.left() + area.width(), source.width, column);
    const Mapping ys = ValidRange(area.top(), area.top() + area.height(), source.height, row);
    const int width = xs.last - xs.first;
    const int height = ys.last - ys.first;
    if (width <= 0 || height <= 0) return {};

    if (m_buffer.width() < width || m_buffer.height() < height) {
        m_buffer = QImage(std::max(width, m_buffer.width()), std::max(height, m_buffer.height()), QImage::Format_RGB32);
        if (m_buffer.isNull()) return {};
    }

    const bool unscaled = from.width() == to.width();
    const int firstColumn = column(xs.first);
    if (!unscaled) {
        m_columns.resize(static_cast<std::size_t>(width));
        for (int i = 0; i < width; ++i) m_columns[static_cast<std::size_t>(i)] = column(xs.first + i);
    }
    m_rows.resize(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) m_rows[static_cast<std::size_t>(i)] = source.bits + row(ys.first + i) * source.stride;

    // The buffer's address is taken once here: its row accessors are not for threads.
    BYTE* target = m_buffer.bits();
    const std::ptrdiff_t targetStride = m_buffer.bytesPerLine();
    const int* columns = unscaled ? nullptr : m_columns.data();
    const BYTE* const* rows = m_rows.data();
    const auto convertRows = [=, &lookup](int firstRow, int lastRow) {
        // A table and a count of the thread's own, so that writes to the buffer cannot be
        // taken to change them.
        const PaletteLookup colours = lookup;
        for (int r = firstRow; r < lastRow; ++r) {
            auto* out = reinterpret_cast<QRgb*>(target + r * targetStride);
            if (columns) {
                ConvertScaled(rows[r], columns, out, width, colours.data());
            } else {
                ConvertRow(rows[r] + firstColumn, out, width, colours.data());
            }
        }
    };

    const std::int64_t pixels = std::int64_t{width} * height;
    const unsigned threads = static_cast<unsigned>(std::clamp<std::int64_t>(
        pixels / kPixelsPerThread, 1, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)));
    std::latch done(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
        const int first = static_cast<int>(std::int64_t{height} * t / threads);
        const int last = static_cast<int>(std::int64_t{height} * (t + 1) / threads);
        Helpers().start([&convertRows, &done, first, last] {
            convertRows(first, last);
            done.count_down();
        });
    }
    convertRows(0, static_cast<int>(height / threads));
    done.wait();

    return {xs.first, ys.first, width, height};
}

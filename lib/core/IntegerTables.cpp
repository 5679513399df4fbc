/*
 * Keeps the squares as a compile-time array and builds the random and hypot blocks into the single
 * IntegerTables object returned by GetIntegerTables; every lookup here reads that object. A build
 * frees everything first, the radius cache included, so radii cached before it are gone. The
 * random bytes always come from a sequence seeded with 1, so every build yields the same bytes.
 */
#include "lib/core/IntegerTables.h"

#include "lib/core/RadiusIntArray2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::array<int, kSquareCount> kSquares = [] {
    std::array<int, kSquareCount> squares{};
    for (int i = 0; i < kSquareCount; ++i) squares[static_cast<std::size_t>(i)] = i * i;
    return squares;
}();

// The generator the random bytes have always come from, so that patterns stay the same:
// a 32-bit linear congruential state, 15 bits drawn from its upper half.
class RandomSequence {
public:
    explicit RandomSequence(std::uint32_t seed) : m_state(seed) {}
    int Next() {
        // The recurrence relies on unsigned arithmetic wrapping modulo 2^32.
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

// Restores the cursor on every way out of the build.
class BusyScope {
public:
    explicit BusyScope(const std::function<void(bool)>& busy) : m_busy(busy) {
        if (m_busy) m_busy(true);
    }
    ~BusyScope() {
        if (m_busy) m_busy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // Only a reference is held, so the hook must outlive the scope; the parameter of
    // BuildIntegerTables does.
    const std::function<void(bool)>& m_busy;
};

}  // namespace

IntegerTables::IntegerTables() = default;
IntegerTables::~IntegerTables() = default;

IntegerTables& GetIntegerTables() {
    static IntegerTables tables;
    return tables;
}

int BuildIntegerTables(std::size_t randomBytes, const std::function<void(bool)>& busy) {
    const BusyScope scope(busy);
    IntegerTables& tables = GetIntegerTables();
    FreeIntegerTables();
    tables.randomPosition = 0;

    tables.randomBytes = GlobalBlock::Allocate(randomBytes);
    if (!tables.randomBytes) return -1;
    RandomSequence sequence(1);
    BYTE* bytes = tables.randomBytes.Lock();
    // % 104 + 1 keeps every byte in 1..104, so 0 never appears in a built table.
    for (std::size_t i = 0; i < randomBytes; ++i) bytes[i] = static_cast<BYTE>(sequence.Next() % 104 + 1);

    tables.hypot = GlobalBlock::Allocate((kHypotBase + 1) * sizeof(int));
    if (!tables.hypot) return -1;
    int* hypot = reinterpret_cast<int*>(tables.hypot.Lock());
    const double base = static_cast<double>(kHypotBase) * kHypotBase;
    for (int i = 0; i <= kHypotBase; ++i) {
        // Adding 0.5 before floor rounds to nearest; i = 0 gives exactly 30000.
        hypot[i] = static_cast<int>(std::floor(std::sqrt(static_cast<double>(i) * i + base) + 0.5));
    }
    return 0;
}

void FreeIntegerTables() {
    IntegerTables& tables = GetIntegerTables();
    tables.hypot.Free();
    tables.radiusCache.reset();
    tables.randomBytes.Free();
}

BYTE NextRandomByte() {
    IntegerTables& tables = GetIntegerTables();
    const std::size_t size = tables.randomBytes.Size();
    if (size == 0) return 0;
    if (tables.randomPosition >= size) tables.randomPosition = 0;
    const BYTE value = tables.randomBytes.Lock()[tables.randomPosition];
    tables.randomPosition = (tables.randomPosition + 1) % size;
    return value;
}

int RandomInRange(int a, int b) {
    const int r = NextRandomByte();
    // Byte 1 maps to a and byte 104 to b. With a = 0 and b = 10, byte 52 gives 51 / 103 x 10 =
    // 4.95, rounded to 5. Without a table the byte is 0, v falls below a, and the max clamps it
    // back to a.
    double v = a + (r - 1) / 103.0 * (static_cast<double>(b) - a);
    v = std::min(v, static_cast<double>(b));
    return static_cast<int>(std::floor(std::max(static_cast<double>(a), v) + 0.5));
}

const BYTE* GetRandomTable() { return GetIntegerTables().randomBytes.Lock(); }

std::size_t GetRandomTableSize() { return GetIntegerTables().randomBytes.Size(); }

void ResetRandom() { GetIntegerTables().randomPosition = 0; }

const int* GetHypotTable() { return reinterpret_cast<const int*>(GetIntegerTables().hypot.Lock()); }

int IntSqrt(int a) {
    int k = 0;
    for (int step = kSquareCount / 2; step > 0; step /= 2) {
        // Steps from 4096 down to 1 keep k + step within 8191. For a = 50, k becomes 4 (16), 6
        // (36) and 7 (49), so the result is 7. A negative a returns 0, and any a at or above
        // 8191^2 returns 8191.
        if (a >= kSquares[static_cast<std::size_t>(k + step)]) k += step;
    }
    return k;
}

int Square(int a) {
    if (a >= 0 && a < kSquareCount) return kSquares[static_cast<std::size_t>(a)];
    return static_cast<int>(std::int64_t{a} * a);
}

int GetRadius(int dx, int dy) {
    // |INT_MIN| does not fit an int; a radius that far out reads as the largest root anyway.
    const auto magnitude = [](int v) {
        return static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{v}), std::numeric_limits<int>::max()));
    };
    const int column = magnitude(dx);
    const int row = magnitude(dy);
    CRadiusIntArray2D* cache = GetIntegerTables().radiusCache.get();
    // Without a cache, a temporary unallocated array computes the radius and stores nothing.
    if (!cache) return CRadiusIntArray2D().ComputeRadius(column, row);
    // A stored 0 means not yet computed, so (0, 0) and points outside the array always go to
    // ComputeRadius, which fills the cell when the point fits.
    if (cache->IsAllocated() && column < cache->GetColumns() && row < cache->GetRows() && (*cache)[row][column] != 0) {
        return (*cache)[row][column];
    }
    return cache->ComputeRadius(column, row);
}

#pragma once
// The program-wide integer tables of the drawing tools: squares with an integer square root,
// pregenerated random bytes that every pattern restarts from the first, and the lengths of
// (i, 30000). Built once at start-up and freed at exit, on the user-interface thread.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>

class CRadiusIntArray2D;

inline constexpr int kSquareCount = 8192;
inline constexpr std::size_t kRandomTableBytes = 900000;
inline constexpr int kHypotBase = 30000;

struct IntegerTables {
    IntegerTables();
    ~IntegerTables();

    GlobalBlock randomBytes;  // values 1..104
    std::size_t randomPosition = 0;
    GlobalBlock hypot;  // kHypotBase + 1 ints: entry i = round(sqrt(i^2 + 30000^2))
    // Radii computed by GetRadius are kept here when a cache is installed.
    std::unique_ptr<CRadiusIntArray2D> radiusCache;
};

IntegerTables& GetIntegerTables();

// Builds the random bytes (randomBytes of them) and the hypot table, replacing earlier ones, with
// busy(true) before and busy(false) after when a hook is given (the wait cursor). -1 when a
// block cannot be allocated; the squares are valid in any case.
int BuildIntegerTables(std::size_t randomBytes = kRandomTableBytes, const std::function<void(bool)>& busy = {});
void FreeIntegerTables();

// The byte at the random position, which then advances and wraps at the table's end; 0 without a table.
BYTE NextRandomByte();
// The next random byte scaled from 1..104 onto a..b, rounded.
int RandomInRange(int a, int b);
// The random bytes, for copying in bulk; null without a table.
const BYTE* GetRandomTable();
std::size_t GetRandomTableSize();
void ResetRandom();

// The hypot table of kHypotBase + 1 entries; null before it is built.
const int* GetHypotTable();

// The largest k in 0..8191 with k x k <= a, in 13 comparisons.
int IntSqrt(int a);
int Square(int a);
// The integer radius of (dx, dy), through the radius cache when one is installed.
int GetRadius(int dx, int dy);

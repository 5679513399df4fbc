#pragma once
// The system's scaling of an integer by a fraction, as the programs use it for dots per inch,
// placements and stamp geometry.

#include <cstdint>
#include <limits>

// number × numerator / denominator through a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit an int.
constexpr int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t half = denominator / 2;
    // The quotient truncates towards zero: the half goes in the direction of the result's sign.
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t quotient = (product + (negative ? -half : half)) / denominator;
    if (quotient < std::numeric_limits<int>::min() || quotient > std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(quotient);
}

/*
 * Checks MulDiv, which multiplies through a wide product and divides with halves rounded away from
 * zero whatever the signs. The result is -1 when the denominator is 0 or the result does not fit
 * in an int.
 */
#include "platform/win/MulDiv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct MulDivCase {
    int number;
    int numerator;
    int denominator;
    int expected;
};

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

}  // namespace

TEST(MulDiv, RoundsHalfAwayFromZeroThroughAWideProduct) {
    const MulDivCase cases[] = {
        {390, 120, 96, 488},       // 487.5 up
        {1023, 3, 4, 767},         // 767.25 down
        {5, 1, 2, 3},              // halves go away from zero, whatever the signs
        {-5, 1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {-7, 1, 3, -2},
        {-8, 1, 3, -3},
        {37, 707, 1000, 26},       // 26.159
        {kMax, kMax, kMax, kMax},  // the product needs 62 bits
        {kMin, 2, 2, kMin},
        {0, 5, 7, 0},
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(MulDiv, NoDenominatorOrNoRoomIsMinusOne) {
    // A zero denominator gives -1.
    EXPECT_EQ(MulDiv(10, 3, 0), -1);
    // kMax × 2 does not fit, and -kMin is one past kMax, so these three give -1.
    EXPECT_EQ(MulDiv(kMax, 2, 1), -1);
    EXPECT_EQ(MulDiv(kMin, -1, 1), -1);
    EXPECT_EQ(MulDiv(kMin, 1, -1), -1);
}

#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr uint64_t int64Top = INT64_MAX;

// The rules the callers hold the digits to, each by its limit: where the digits end, how many
// there are, the value told apart up to the limit, and the low bits kept beyond it.
TEST(DecimalDigits, TellValuesApartUpToTheLimitAndWrapBeyond) {
    struct Case {
        const char* what;
        const char* text;
        uint64_t limit;
        size_t count;
        uint64_t bounded;
        bool above;
        uint64_t wrapped;
    };
    const Case cases[] = {
        {"no digits", "x1", 100, 0, 0, false, 0},
        {"a sign is no digit", "-1", 100, 0, 0, false, 0},
        {"the digits up to a letter", "12M3", INT32_MAX, 2, 12, false, 12},
        {"a size at its limit", "8192x", 8192, 4, 8192, false, 8192},
        {"a size past it", "8193", 8192, 4, 8192, true, 8193},
        {"a size far past it", "99999999999", 8192, 11, 8192, true, 99999999999},
        {"zeros in front pass nothing", "00000000000000000000000008192", 8192, 29, 8192, false,
         8192},
        {"a font size past its limit", "99999", 32767, 5, 32767, true, 99999},
        {"the top of int64", "9223372036854775807", int64Top, 19, int64Top, false, int64Top},
        {"past the top of int64", "9223372036854775808", int64Top, 19, int64Top, true,
         int64Top + 1},
        {"the bottom of int64, as a magnitude", "9223372036854775808", int64Top + 1, 19,
         int64Top + 1, false, int64Top + 1},
        {"far past int64", "99999999999999999999999", int64Top, 23, int64Top, true,
         // 10^23 - 1 modulo 2^64
         0x2C7E14AF67FFFFF},
        {"the top of 64 bits", "18446744073709551615", UINT64_MAX, 20, UINT64_MAX, false,
         UINT64_MAX},
        {"2^64 wraps to 0", "18446744073709551616", UINT64_MAX, 20, UINT64_MAX, true, 0},
        {"a limit below one digit", "7", 5, 1, 5, true, 7},
        {"a limit of 0", "0", 0, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        DecimalDigits digits{c.limit};
        const char* end = takeDecimalDigits(digits, c.text);
        EXPECT_EQ(end, c.text + c.count) << c.what;
        EXPECT_EQ(digits.count, c.count) << c.what;
        EXPECT_EQ(boundedDecimal(digits), c.bounded) << c.what;
        EXPECT_EQ(digits.above, c.above) << c.what;
        EXPECT_EQ(digits.wrapped, c.wrapped) << c.what;
    }
}

} // namespace

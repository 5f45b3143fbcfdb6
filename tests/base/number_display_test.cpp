/*
 * Formats numbers for display in decimal, in hexadecimal and squeezed into seven characters.
 */
#include "base/numbers/number_display.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberDisplay, ExtendedValuesShowAllTheirDigits) {
    // More than the requested 16 digits can appear: 2/3 gets 18 and 2^64 - 1 all 20. 1e400, beyond
    // the range of double, shows as infinity, while 1e-4000 is written out.
    const std::pair<R80, const char*> cases[] = {
        {0, "0"},
        {-1.5L, "-1.5"},
        {0.1L, "0.1"},
        {1200, "1200"},
        {0.00125L, "0.00125"},
        {0.000125L, "1.25e-4"},
        {1e30L, "1e30"},
        {2.0L / 3, "0.666666666666666667"},
        {18446744073709551615.0L, "18446744073709551615"},
        {-9007199254740993.0L, "-9007199254740993"},
        {1e-4000L, "1e-4000"},
        {1e400L, "1.#INF"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatR80(value, {.digits = 16}), text);
    EXPECT_EQ(FormatR80(41.75L, {.rounded = true}), "42");
}

TEST(NumberDisplay, IntegersInHexadecimal) {
    // The width follows the value, four digits for 200 and eight for 70000. What does not fit the
    // given digits, such as 2^32 in 8, stays decimal. The capital 0X sets the negative 64-bit
    // value -2 apart from the unsigned 2^64 - 2.
    const struct {
        R80 value;
        int digits;
        const char* text;
    } cases[] = {
        {65, 8, "0x0041  ;'A'"},    {200, 8, "0x00C8  ;'\xC8'"},
        {130, 8, "0x0082"},         {70000, 8, "0x00011170"},
        {-2, 8, "0xFFFFFFFE"},      {-2, 16, "0XFFFFFFFFFFFFFFFE"},
        {0x1p32L, 8, "4294967296"}, {0x1p63L + 1, 16, "0x8000000000000001"},
        {1.5L, 16, "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatR80(c.value, {.digits = c.digits, .hexadecimal = true}), c.text);
    }
    EXPECT_EQ(FormatWatchNumber(255.5, {.digits = 6, .hexadecimal = true}), "255.5");
}

TEST(NumberDisplay, FittedIntoSevenCharacters) {
    // Rounded to two digits, 9.99e-10 carries into the exponent and becomes 1.0e-9. A minus sign
    // costs a digit: 3.14e20, but -3.1e20.
    const std::pair<double, const char*> cases[] = {
        {3.14159e20, "3.14e20"},  {9.87654321e-10, "9.9e-10"}, {-0.987654321, "-0.9877"},
        {0.00001, "1e-005"},      {9.99e-10, "1.0e-9"},        {-3.14159e20, "-3.1e20"},
        {0.000123456, "1.23e-4"}, {-123456.7, "-123457"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatWatchNumber(value, {.fitted = true}), text);
    }
}

}  // namespace

/*
 * Parses number literals and checks the double, the length read and the optional extended copy.
 */
#include "base/numbers/number_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Literal, EveryForm) {
    // Zero marks a missing copy, which works because no copy listed below is 0.
    constexpr R80 kNone = 0;
    // A decimal of 16 digits gets no copy, while a longer one does, even 1.0000000000000000. The
    // prefix 0e asks for a copy, so 0e5 is 5 and not 0 * 10^5. Sixteen digits F are -1 after 0X
    // but 2^64 - 1 after 0x.
    const struct {
        std::string literal;
        double value;
        R80 extended;
    } cases[] = {
        {"  1.5e3", 1500, kNone},
        {"1234567890123456", 1234567890123456, kNone},
        {"1.0000000000000000", 1, 1},
        {"18446744073709551615", 0x1p64, 0x1p64L - 1},
        {"0.1234567890123456789e-3", 0.1234567890123456789e-3, 0.1234567890123456789e-3L},
        {"100000000000000000059.99", 1e20, 10000000000000000006e1L},
        {"1" + std::string(70, '0'), 1e70, 1e70L},
        {"0e5", 5, 5},
        {"0e1.5", 1.5, 1.5},
        {"0e3.14159265358979323846264", 3.141592653589793, 31415926535897932385.0L / 1e19L},
        {"0e1e-4000", 0, 1e-4000L},
        {"0x1F", 31, kNone},
        {"0XFFFFFFFF", 4294967295, kNone},
        {"0x123456789", 0x123456789, 0x123456789},
        {"0XFFFFFFFFFFFFFFFF", -1, -1},
        {"0xFFFFFFFFFFFFFFFF", 0x1p64, 0x1p64L - 1},
        {"0XFFFFFFFFFFFFFFFF0", 0x1p68, 0x1p68L - 16},
        {"0Eff", 255, 255},
        {"0b101", 5, kNone},
        {"0O17", 15, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        // The appended +1 belongs to no literal, so a length that includes it fails below.
        const Literal literal = ParseLiteral(c.literal + "+1");
        EXPECT_EQ(literal.value, c.value);
        EXPECT_EQ(literal.length, c.literal.size());
        EXPECT_EQ(literal.extended.HasValue(), c.extended != kNone);
        EXPECT_EQ(UnpackR80(literal.extended), c.extended);
    }
}

TEST(Literal, EndsWhereItsDigitsEnd) {
    // The 2 is no binary digit, so the prefix is not taken and the 0 alone is the number.
    EXPECT_EQ(ParseLiteral("0b2").length, 1U);
    EXPECT_EQ(ParseLiteral("0else").length, 1U);
    EXPECT_EQ(ParseLiteral("1.#INF").length, 2U);
    EXPECT_EQ(ParseLiteral(" x").length, 0U);
}

}  // namespace

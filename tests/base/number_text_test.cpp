/*
 * Writes numbers as text and reads them back. Format follows printf patterns and FormatDouble a
 * NumberStyle, while the Parse functions go the other way. The round-trip test ties both halves
 * together by comparing bits.
 */
#include "base/numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>

namespace {

const double kNan = std::bit_cast<double>(0x7FF8000000000000);
// This is the NaN that x86 produces for invalid operations. Its sign bit tells it from kNan, so it
// is written as -1.#IND rather than 1.#QNAN.
const double kIndefinite = std::bit_cast<double>(0xFFF8000000000000);

TEST(Format, WritesDoublesTheClassicWindowsWay) {
    // Exponents have at least three digits. Halves go away from zero, 0.125 to 0.13, but the
    // double nearest 2.675 lies just below it and gives 2.67. After 17 significant digits zeros
    // follow, so 2^64 ends in 2000 instead of 1616.
    const struct {
        const char* format;
        double x;
        const char* text;
    } cases[] = {
        {"%g", 0, "0"},
        {"%g", 100000, "100000"},
        {"%g", 999999.5, "1e+006"},
        {"%g", 1e20, "1e+020"},
        {"%G", 1.5e-5, "1.5E-005"},
        {"%g", 0.0001, "0.0001"},
        {"%g", 5e-324, "4.94066e-324"},
        {"%#g", 2, "2.00000"},
        {"%.0g", 25, "3e+001"},
        {"%.20g", 0.1, "0.10000000000000001"},
        {"%e", 0, "0.000000e+000"},
        {"%.2e", -9.996, "-1.00e+001"},
        {"%f", 1.5, "1.500000"},
        {"%.0f", 2.5, "3"},
        {"%.0f", 0.5, "1"},
        {"%.2f", 0.125, "0.13"},
        {"%.2f", 2.675, "2.67"},
        {"%.2f", 0.006, "0.01"},
        {"%.2f", 0.0006, "0.00"},
        {"%.1f", 99.96, "100.0"},
        {"%.0f", 0x1p64, "18446744073709552000"},
        {"%+08.2lf", 3.14159, "+0003.14"},
        {"%-6g|", -1.5, "-1.5  |"},
        {"%g", INFINITY, "1.#INF"},
        {"%.2f", -INFINITY, "-1.#INF"},
        {"%e", kIndefinite, "-1.#IND"},
        {"%9g", kNan, "  1.#QNAN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.x), c.text) << c.format;
}

TEST(Format, WritesIntegersAndTexts) {
    EXPECT_EQ(Format("%d|%+d|% d|%4d|%-4d|%04d|%.3d", 0, 1, 2, -3, 4, -5, 6),
              "0|+1| 2|  -3|4   |-005|006");
    EXPECT_EQ(Format("%u %08X %#x %#o %2.2X %hhu", -1, 0xBEEF, 255, 8, 10, 257),
              "4294967295 0000BEEF 0xff 010 0A 1");
    EXPECT_EQ(Format("%ld %lld %zu", -1L, LLONG_MIN, size_t{1} << 40),
              "-1 -9223372036854775808 1099511627776");
    const char unterminated[] = {'a', 'b'};
    // The precision of 2 must bound the read, as the array has no terminator. The negative width
    // -2 means left alignment in two columns.
    EXPECT_EQ(Format("%c%%%-3s|%*s|%.*s", 'x', "y", -2, "z", 2, unterminated), "x%y  |z |ab");

    std::string text = "0x";
    // The percent sign that ends the format writes nothing.
    AppendFormat(text, std::string("%12.12I64X%").c_str(), 0xAB00000000ULL);
    EXPECT_EQ(text, "0x00AB00000000");
}

TEST(FormatDouble, FollowsTheStyle) {
    // The first number of a style counts significant digits, or decimals when the third member is
    // true. The second puts off the exponent: 12345678 becomes 1.234568e+007 with 7 alone, but
    // 12300000 with 3 and 9. 1/3 stops at 17 digits although 20 are allowed, and a result of 0
    // loses its minus sign.
    const struct {
        double x;
        NumberStyle style;
        const char* text;
    } cases[] = {
        {-0.0, {15}, "0"},
        {1234, {2}, "1200"},
        {1234567, {6}, "1234570"},
        {12345678, {7}, "1.234568e+007"},
        {12345678, {3, 9}, "12300000"},
        {0.1, {20}, "0.1"},
        {1.0 / 3, {20}, "0.33333333333333331"},
        {DBL_MAX, {2}, "1.79769e+308"},
        {1.005, {1, 0, true}, "1.0"},
        {0.5, {20, 0, true}, "0.50000000000000000000"},
        {-0.2, {0, 0, true}, "0"},
        {INFINITY, {3}, "1.#INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.x, c.style), c.text);
    // One sign, 309 whole digits, the point and 255 decimals.
    EXPECT_EQ(FormatDouble(-DBL_MAX, {255, 0, true}).size(), 1U + 309 + 1 + 255);

    EXPECT_EQ(FormatDoubleCompact(0.00987654321), "0.0098765");
    EXPECT_EQ(FormatDoubleCompact(987.654321), "987.654");
    EXPECT_EQ(FormatDoubleCompact(1.23456789e-5), "1.23457e-005");
    EXPECT_EQ(FormatDoubleCompact(2), "2");
}

TEST(ParseDouble, TellsHowFarItRead) {
    // The length includes leading blanks but not an unfinished exponent, so 2e+ has length 1. It
    // is 0 when no number was found. Overflow and underflow still consume the whole number.
    const struct {
        const char* text;
        double value;
        size_t length;
    } cases[] = {
        {" \t+1.5e+003x", 1500, 11},
        {"-.5", -0.5, 3},
        {"2e+", 2, 1},
        {"1e999", INFINITY, 5},
        {"0.01e-999", 0, 9},
        {"-1e99999999999", -INFINITY, 14},
        {"5e-324", 5e-324, 6},
        {"0x10", 0, 1},
        {"1.#2", 1, 2},
        {"inf", 0, 0},
        {" -.", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDouble(c.text).value, c.value) << c.text;
        EXPECT_EQ(ParseDouble(c.text).length, c.length) << c.text;
    }
}

TEST(ParseNumber, ReadsBackWhatWasWritten) {
    const auto expectRoundTrip = [](double x) {
        const std::string text = Format("%.17g", x);
        // Bits are compared because == would take 0.0 for -0.0 and fail for a NaN.
        EXPECT_EQ(std::bit_cast<uint64_t>(ParseNumber(text)), std::bit_cast<uint64_t>(x)) << text;
    };
    for (const double x : {kNan, kIndefinite, HUGE_VAL, -HUGE_VAL, -0.0}) expectRoundTrip(x);
    std::mt19937_64 random;
    for (int i = 0; i < 5000; ++i) {
        const double x = std::bit_cast<double>(random());
        // The text form carries no NaN payload, so an arbitrary NaN could not come back.
        if (!std::isnan(x)) expectRoundTrip(x);
    }
}

TEST(ParseNumber, KnowsPrefixesAndTheComma) {
    // A leading 0 does not mean octal. 0x123456789 stops at 2^32 - 1, which ParseInt returns as
    // -1, and -3000000000 stops at INT32_MIN.
    const struct {
        const char* text;
        double number;
        int32_t integer;
    } cases[] = {
        {" 3,5", 3.5, 3},
        {"0x1F", 31, 31},
        {"0B101", 5, 5},
        {"0o17", 15, 15},
        {"0b2", 0, 0},
        {"017", 17, 17},
        {"-12x", -12, -12},
        {"0x123456789", 4294967295, -1},
        {"-3000000000", -3e9, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.number) << c.text;
        EXPECT_EQ(ParseInt(c.text), c.integer) << c.text;
    }
    // The blank, 0b, 1 and 0 make 5; the 2 is left unread.
    EXPECT_EQ(ParseUInt(" 0b102").length, 5U);
    EXPECT_EQ(ParseUInt("4000000000,").value, 4000000000U);
}

}  // namespace

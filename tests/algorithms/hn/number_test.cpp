/*
 * Tests the Hn numbers from their layout in memory through conversion, rounding, shifting and text
 * to roots, logarithms, powers and pi. Most checks go through text: Number or HnParseText builds
 * the operand, and the hexadecimal form shows the result limb by limb, with an exponent that
 * counts hexadecimal digits, eight to a limb. The functions are compared with a table at a given
 * number of limbs. The last test covers how a computation ends early, by callback or for lack of
 * memory.
 */
#include <bit>
#include <cmath>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/hn_testing.h"
#include "algorithms/hn/layout.h"
#include "algorithms/hn/roots.h"
#include "algorithms/hn/transcendental.h"
#include "algorithms/hn/tuning.h"
#include "base/scoped.h"

namespace {

TEST(HnNumber, LayoutInABlock) {
    // The filler shows which words get written. -1.5 takes the sign bit with the count 2, the
    // exponent -1, then the limbs from the lowest, 0x80000000 and 1; the spare word is cleared.
    std::vector<uint32_t> words(5, 0xAAAAAAAA);
    StoreHnNumber(Number("-1.5"), words);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x80000002, 0xFFFFFFFF, 0x80000000, 1, 0}));
    words[0] = 1000;  // More limbs than the block has.
    EXPECT_EQ(HnToHexText(LoadHnNumber(words)), "0H0000000180000000x-8");
}

TEST(HnNumber, ToAndFromHardwareFormats) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "0H80000000x-8"},
        {-3, "-0H00000003"},
        {0x1p64, "0H000000010000000000000000"},
        {0x1p100, "0H00000010x+24"},
        {0x1p-1074, "0H00004000x-272"},
        {-INFINITY, "-!INF"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(HnToHexText(DoubleToHn(value)), text);
        EXPECT_EQ(HnToDouble(DoubleToHn(value)), value);
    }
    // A NaN is unequal to itself, so its bits are compared.
    EXPECT_EQ(std::bit_cast<uint64_t>(HnToDouble(DoubleToHn(NAN))), 0xFFF8000000000000);
    // 2^65 - 1 needs 65 bits and the format holds 64. The last bit is cut off, giving 2^65 - 2;
    // rounding to nearest would give 2^65.
    EXPECT_EQ(HnToR80(Number("0H1FFFFFFFFFFFFFFFF")), 0x1p65L - 2);
    EXPECT_EQ(HnToDouble(Number("0H1x-5000")), 0);
    EXPECT_EQ(HnToDouble(Number("0H1x5000")), INFINITY);
    EXPECT_NEAR(HnLog10(Number("1e4000")), 4000, 1e-11);
}

TEST(HnNumber, RoundingModes) {
    // To the nearest, toward zero, floor, ceiling.
    const std::pair<const char*, const char*> cases[] = {
        {"2.5", "3 2 2 3 "},
        {"-2.5", "-3 -2 -3 -2 "},
        {"1e-12", "0 0 0 1 "},
        {"0H10000000000000001x-16", "1 1 1 2 "},
        {"0HFFFFFFFF8x-1", "4294967296 4294967295 4294967295 4294967296 "},
        {"-inf", "-!INF -!INF -!INF -!INF "},
    };
    using enum HnRounding;
    // Halves go away from zero in the first mode, so -2.5 becomes -3. The ceiling must notice even
    // the lowest limb of 1 + 2^-64, and rounding 4294967295.5 up must carry into a new limb.
    for (const auto& [x, expected] : cases) {
        std::string text;
        for (const HnRounding mode : {Nearest, TowardZero, Floor, Ceiling}) {
            text += HnToDecimalText(HnRoundToExp(Number(x), 0, mode)) + " ";
        }
        EXPECT_EQ(text, expected) << x;
    }
}

TEST(HnNumber, ShapingAndShifting) {
    // The limbs of x are 0x10, 2 and 0x80000000 with exponent -2. Rounded at exponent -1, the half
    // in the lowest limb lifts 2 to 3; with room for one limb only 0x10 is left. In HnShiftM a
    // last argument of 0 drops the bits pushed out of the top limb, and 1 keeps them in a new one.
    const HnNumber x = Number("0H100000000280000000x-16");
    const std::pair<HnNumber, const char*> cases[] = {
        {HnRoundExpRes(x, -1, 0), "0H0000001000000003x-8"},
        {HnRoundExpRes(x, -2, 1), "0H00000010"},
        {HnRoundExpRes(Number("0.75"), 0, 0), "0H00000000x-8"},
        {HnCompact(Number("0H500000000")), "0H0000000500000000"},
        {HnCompact(Number("0H500000000"), 1), "0H00000005x+8"},
        {HnShift(Number("1"), -1), "0H80000000x-8"},
        {HnShift(Number("3"), 63), "0H0000000180000000x+8"},
        {HnShiftM(Number("0HF0000001"), 4, 1), "0H0000000F00000010"},
        {HnShiftM(Number("0HF0000001"), 4, 0), "0H00000010"},
        {HnShiftM(Number("0H10F"), -4, 0), "0H00000010"},
    };
    for (const auto& [result, text] : cases) EXPECT_EQ(HnToHexText(result), text);
}

TEST(HnText, Parsing) {
    const std::pair<const char*, const char*> cases[] = {
        {"  -007", "-0H00000007"},
        {"0x1e", "0H0000001E"},
        {"0H1Fx2", "0H00001F00"},
        {"0h12.5e1", "0H0000007D"},
        {"2.0.5", "0H00000002"},
        {"abc", "0H00000000"},
        {"0.1", "0H199999999999999999999999999999999999999Ax-40"},
        {"1e99999999999999999999", "!INF"},
        {"1e-99999999999999999999", "0H00000000"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(HnToHexText(HnParseText(text)), hex) << text;
    EXPECT_EQ(HnParseText("0.1", 9).Count(), 9);

    // The parser moves the view past what it has read. In the second line it must stop before
    // "else", although an e can also begin an exponent.
    std::string_view line = "0H1Fx2 + 3";
    EXPECT_EQ(Text(HnParseLiteral(line)), "7936");
    EXPECT_EQ(line, " + 3");
    line = "0h1e-2else";
    EXPECT_EQ(Text(HnParseLiteral(line)), "0.01@5");
    EXPECT_EQ(line, "else");
}

TEST(HnText, DecimalOutput) {
    const struct {
        const char* x;
        uint32_t options;
        const char* text;
    } cases[] = {
        {"-12345", 0, "-12345"},
        {"1e20", 0, "100000000000000000000"},
        {"4000000000.5", 0, "4000000000.5"},
        {"-0.25", 0x100, "-0,25"},
        {"1e-30", 0, "0.000000000000000000000000000001"},
        {"0H13FFFFFFFFx-8", 0, "20.0"},
        {"0H9FFFFFFFFx-8", 0, "10.0"},
        {"0HFFFFFFFFx-8", 0, "1.0"},
        {"0H155555555x-8", 0, "1.33333333"},
        {"0H155555555x-8", 0x02, "1.333333333"},
        {"0H155555555x-8", 0x80, "1.333333333255"},
        {"0H1x24", 0, "7.9e+28"},
        {"0HFFFFFFFFx24", 0, "3.402823668e+38"},
        {"0H1x800000000", 0, "1.3e+963295986"},
        {"0H1x4294967296", 0, "!INF"},
        {"0H1x-4000000000", 0, "TooLong"},
        {"255", 0x01, "0H000000FF"},
    };
    // Digits beyond the precision of the number are rounded away, and the carry may run through
    // the whole text: 0x13.FFFFFFFF is just below 20 and prints as 20.0. A single limb far above
    // the units has few digits to show, so 16^24 prints as 7.9e+28.
    for (const auto& c : cases) {
        EXPECT_EQ(HnToText(Number(c.x), Flags<HnTextOption>::FromBits(c.options)), c.text) << c.x;
    }
    EXPECT_EQ(HnToDecimalText(Number("123456789e60"), 3), "1.23456789e+68");
    EXPECT_EQ(HnToHexText(Number("1e30"), 8), "0H000...");

    const ScopedValue odd(g_HnTuning, {.decimalSplitLimbs = 1});
    EXPECT_EQ(HnToText(Number("0H155555555x-8"), HnTextOption::Uncut), "1.3333333333");
}

TEST(HnText, PlainNumbersEnterAsDecimalsOnlyWhenShort) {
    EXPECT_EQ(Text(ToHnValue(PlainNumber{0.1})), "0.1");
    // The double nearest to 1e30 is not a power of ten, so the 30 zeros show that the short
    // decimal text was taken and not the binary value. The 16 digits of pi below are too long for
    // that and enter as the exact binary value.
    EXPECT_EQ(Text(ToHnValue(PlainNumber{1e30})), "1" + std::string(30, '0'));
    EXPECT_EQ(HnCompare(NumberToHn({3.141592653589793}, 0), DoubleToHn(3.141592653589793)),
              std::partial_ordering::equivalent);
    // Above 2^53 a double cannot hold the final 1; it has to come from the second, longer member.
    EXPECT_EQ(Text(ToHnValue(PlainNumber{9e18, 9e18L + 1})), "9000000000000000001");
    EXPECT_EQ(Text(ToHnValue(PlainNumber{-INFINITY})), "-!INF");
    EXPECT_EQ(Text(ToHnValue(PlainNumber{NAN})), "!NAN");
}

HnNumber Evaluate(std::string_view name, int limbs, const HnNumber& x, const HnNumber& y) {
    if (name == "root") return HnRoot(x, static_cast<int32_t>(HnToDouble(y)), limbs);
    if (name == "sqrt2") return HnSqrtAlt(x, limbs);
    if (name == "inv") return HnReciprocal(x, limbs);
    if (name == "agm") return HnAgm(x, y, limbs);
    if (name == "ln") return HnLn(x, limbs);
    if (name == "log") return HnLogBase(x, y, limbs);
    if (name == "exp") return HnExp(x, limbs);
    if (name == "pow") return HnPowerGeneral(x, y, limbs);
    // A name that matches none of the above also ends here, so a misspelt row would be compared
    // with pi.
    return HnPi(limbs - 1);
}

TEST(HnFunctions, AreRoundedLikeMpmath) {
    for (const auto& row : ReadTable("functions.txt")) {
        const int limbs = std::stoi(row[1]);
        const HnNumber result = Evaluate(row[0], limbs, Number(row[2]), Number(row[3]));
        // The expected value is cut to the same number of limbs and must then match exactly; an
        // unordered comparison fails as well.
        EXPECT_TRUE(HnCompare(result, HnTruncateLimbs(Number(row[4]), limbs)) == 0)
            << row[0] << " " << row[2] << " " << row[3] << " gives " << HnToHexText(result);
    }
}

TEST(HnFunctions, PublishedDigitsOfPi) {
    EXPECT_EQ(PiDigits(10), "3.141592653589793");
    EXPECT_EQ(PiDigits(-1), "31415926");
    EXPECT_EQ(PiDigits(0).size(), 65u);
    const std::string digits = PiDigits(-10001);
    // The leading 3 has index 0, so an index is also the decimal place. The run of six nines
    // starts at place 762, and the second check ends at place 10000.
    EXPECT_EQ(digits.substr(762, 8), "99999983");
    EXPECT_EQ(digits.substr(9991, 10), "5256375678");
}

TEST(HnComputation, CanBeStoppedAndRefusesWhatCannotFit) {
    // Static, so that the lambda can use it without a capture. The 50th call is the first to
    // return false, and the count must stay at 50: after a refusal the callback is not asked
    // again.
    static int calls = 0;
    EXPECT_EQ(RunHnComputation([] { return ++calls < 50; }, [] { HnPiAgm(1000000); }),
              Error::Stopped);
    EXPECT_EQ(calls, 50);
    // The exponent of 8e9 hexadecimal digits is 1e9 limbs, and a sum with 1 would have to hold the
    // limbs in between as well.
    EXPECT_EQ(RunHnComputation(nullptr, [] { HnAdd(Number("0H1x8000000000"), HnNumber::One()); }),
              Error::OutOfMemory);
}

}  // namespace

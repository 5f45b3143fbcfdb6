/*
 * Checks how numbers become picture data: a LevelMapping turns doubles into grey levels, the
 * colour functions turn hues and complex numbers into RGB, and FillPixels writes elements of
 * several types into an image buffer. The mapping is built from the whole list of values before
 * any value is looked up, since its scale depends on them all. The buffer tests start from bytes
 * of 9, so a byte that should have been left alone shows up when it changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "algorithms/images/pixels.h"

namespace {

using Values = std::vector<double>;
using Bytes = std::vector<uint8_t>;
using enum ScaleMode;

std::vector<int> Levels(const Values& values, int bits, const LevelOptions& options) {
    const LevelMapping mapping(values, bits, options);
    std::vector<int> levels;
    for (const double x : values) levels.push_back(mapping.LevelOf(x));
    return levels;
}

TEST(LevelMapping, ScalesLinearly) {
    // By default the smallest value goes to 0 and the largest to the top: in {1, 2, 5} the 2 lies
    // a quarter of the way, at 16384. NaN and infinities don't count for the scale and get the top
    // level. Equal values keep their own number, 7. With first = 10 and second = 2 the level is (x
    // - 2) * 10, clamped, so 3 gives 10 and 500 gives 255. With first = 0 and second = -3 the
    // scale runs from -3 to 5, so 2 lies at 5/8, level 40960.
    const struct {
        Values values;
        int bits;
        LevelOptions options;
        std::vector<int> levels;
        // True where 0 falls on the middle level. {-2, 0, 2} gets there without centresZero, while
        // {-1, 0, 3} stays asymmetric in spite of it.
        bool symmetric = false;
    } cases[] = {
        {{1, 2, 5}, 16, {}, {0, 16384, 65535}},
        {{1, 2, 6}, 8, {}, {0, 51, 255}},
        {{1, NAN, -HUGE_VAL, 3, 2}, 16, {}, {0, 65535, 65535, 65535, 32768}},
        {{NAN, 7, 7}, 8, {}, {255, 7, 7}},
        {{-1, 0, 3}, 16, {.centresZero = true}, {0, 16384, 65535}},
        {{-1, 0, 2}, 16, {.centresZero = true}, {16384, 32768, 65535}, true},
        {{-2, 0, 2}, 16, {}, {0, 32768, 65535}, true},
        {{1, 2, 5}, 16, {.first = 10}, {0, 10, 40}},
        {{1, 2, 5}, 16, {.first = 0, .second = -3}, {32768, 40960, 65535}},
        {{1, 3, 500}, 8, {.first = 10, .second = 2}, {0, 10, 255}},
        {{7, 8}, 16, {.mode = ScaledOffset, .first = 2, .second = 3}, {2, 4}},
        {{0, 3, 9}, 8, {.mode = Range, .first = 6, .second = 2}, {0, 64, 255}},
        {{-4, 0, 2},
         16,
         {.mode = SymmetricRange, .first = 4, .second = 0},
         {0, 32768, 49152},
         true},
    };
    for (const auto& test : cases) {
        // Names the index of the failing row.
        SCOPED_TRACE(&test - cases);
        EXPECT_EQ(Levels(test.values, test.bits, test.options), test.levels);
        EXPECT_EQ(LevelMapping(test.values, test.bits, test.options).IsSymmetric(), test.symmetric);
    }
}

// The geometric mean is 1, so the linear part ends at 20. Five decades lie above that, which get an
// eighth of the levels.
TEST(LevelMapping, SqueezesOutliersIntoABand) {
    // Negative values must give the mirror image, so one set of expected levels serves both signs.
    for (const double sign : {1, -1}) {
        const Values values = {0, sign * 5e-7, sign * 1, sign * 2e6};
        const LevelMapping banded(values, 16, {});
        const auto level = [&](double x) {
            return sign > 0 ? banded.LevelOf(x) : 65535 - banded.LevelOf(-x);
        };
        // The linear part would reach the top at 20 but gives up the last eighth of the levels, so
        // it stops at 17.5, level 57344. From there to 2e6 the scale is logarithmic, which puts
        // the geometric mean of the two ends halfway through the band, at 61440.
        const double start = 20 * 7 / 8.0;
        EXPECT_NEAR(level(5), 16384, 2);
        EXPECT_NEAR(level(start), 57344, 2);
        EXPECT_NEAR(level(std::sqrt(start * 2e6)), 61440, 2);
        EXPECT_NEAR(level(2e6), 65535, 1);
    }
    EXPECT_EQ(Levels({0, 5e-7, 1, 2e6}, 16, {.curve = LevelCurve::Linear}),
              (std::vector{0, 0, 0, 65535}));
}

TEST(LevelMapping, StaysInOrderWhereABandWouldReachAcrossZero) {
    // Only the order is checked, not the levels: a band for the outlier 1e8 must not push negative
    // values out of sequence.
    const Values values = {-1e5, -1e5, 1e-8, 1, 1e8};
    const LevelMapping mapping(values, 16, {});
    EXPECT_LT(mapping.LevelOf(-1e3), mapping.LevelOf(-1e2));
    EXPECT_LT(mapping.LevelOf(-1e2), mapping.LevelOf(1e8));
}

// The decades 0, 2 and 4 deviate by 2, so the scale is cut to the values: it runs from 1 to 10000.
TEST(LevelMapping, ScalesLogarithmically) {
    const Values values = {1, 100, 10000};
    const LevelMapping both(values, 16, {.curve = LevelCurve::Logarithmic});
    const LevelMapping positive(values, 16, {.curve = LevelCurve::PositiveLogarithmic});
    // Each row holds x, its level on the two-sided scale and its level on the positive one. 100 is
    // halfway between 1 and 10000 in decades, so it lands in the middle of the upper half, 49151,
    // or of the whole range, 32767. Magnitudes below 1 fall to the centre or to 0, and those above
    // 10000 are clamped.
    const double cases[][3] = {
        {0.5, 32768, 0}, {100, 49151, 32767}, {-100, 16384, 0}, {1e6, 65535, 65535}, {-1e6, 0, 0}};
    for (const auto& [x, ofBoth, ofPositive] : cases) {
        EXPECT_NEAR(both.LevelOf(x), ofBoth, 1) << x;
        EXPECT_NEAR(positive.LevelOf(x), ofPositive, 1) << x;
    }
    EXPECT_TRUE(both.IsSymmetric());
    EXPECT_FALSE(positive.IsSymmetric());
    EXPECT_EQ(Levels({-1, 0}, 16, {.curve = LevelCurve::Logarithmic}), (std::vector{0, 32768}));
}

TEST(Colours, GoRoundTheHues) {
    // Half of 255 is cut to 127, not rounded to 128.
    const TrueColour halfway[] = {{0, 127, 255}, {0, 255, 127}, {127, 255, 0},
                                  {255, 127, 0}, {255, 0, 127}, {127, 0, 255}};
    for (int sector = 0; sector < 6; ++sector) {
        EXPECT_EQ(HsvToRgb(sector + 0.5, 1, 1), halfway[sector]);
    }
    // With ln(|z| + 1) = 1 the value is 1 - 1 / 6.1 and the saturation 1 / 1.3.
    EXPECT_EQ(ColourOfComplex({std::exp(1) - 1, 0}), (TrueColour{49, 49, 213}));
    // Negating z turns the hue by half a circle, which swaps the strong and weak channels.
    EXPECT_EQ(ColourOfComplex({1 - std::exp(1), 0}), (TrueColour{213, 213, 49}));
    EXPECT_EQ(ColourOfComplex({NAN, 1}), (TrueColour{255, 255, 255}));
}

// Two rows of two pixels, each row followed by one byte of padding.
template <typename T>
Bytes Filled(std::vector<T> values, ElemType type, int bits, PixelOptions options = {}) {
    // The added byte is the padding: 3 bytes a row at 8 bits, 5 at 16 and 7 at 24.
    const int rowBytes = 2 * bits / 8 + 1;
    Bytes pixels(2 * rowBytes, 9);
    FillPixels({pixels.data(), 2, 2, bits, rowBytes},
               {reinterpret_cast<uint8_t*>(values.data()), std::ssize(values), type}, options);
    return pixels;
}

TEST(FillPixels, SkipsThePaddingAndStopsWithTheElementsOrTheImage) {
    using enum ElemType;
    // The fifth element has no pixel left and is dropped.
    EXPECT_EQ(Filled<uint8_t>({1, 2, 3, 4, 5}, UInt8, 8), (Bytes{1, 2, 9, 3, 4, 9}));
    // Floats are rounded and clamped, not scaled, and the fourth pixel, without an element, keeps
    // its 9.
    EXPECT_EQ(Filled<float>({-1, 300, 2.6f}, Float, 8), (Bytes{0, 255, 9, 3, 9, 9}));
    // Doubles are scaled by the four that are drawn: 0 to 5 makes 51 levels a unit. The 99 beyond
    // the image must not stretch the scale.
    EXPECT_EQ(Filled<double>({0, 5, 1, 2, 99}, Double, 8), (Bytes{0, 255, 9, 51, 102, 9}));
    EXPECT_EQ(Filled<int16_t>({-1, 2, 3}, Int16, 16), (Bytes{255, 255, 2, 0, 9, 3, 0, 9, 9, 9}));
    EXPECT_EQ(Filled<int32_t>({-1, 1 << 20}, Int32, 16), (Bytes{0, 0, 255, 255, 9, 9, 9, 9, 9, 9}));

    // Pads the expected bytes to the 14 of two 7-byte rows, so it also checks that nothing else
    // was written.
    const auto onePixel = [](Bytes pixel) {
        pixel.resize(14, 9);
        return pixel;
    };
    // A pixel takes three bytes here, so the single byte left over draws nothing.
    EXPECT_EQ(Filled<uint8_t>({1, 2, 3, 4}, UInt8, 24), onePixel({1, 2, 3}));
    // The low byte comes first and the top byte, 0x7F, is ignored.
    EXPECT_EQ(Filled<uint32_t>({0x7F010203}, UInt32, 24), onePixel({3, 2, 1}));
    EXPECT_EQ(Filled<double>({0x010203}, Double, 24), onePixel({3, 2, 1}));
    EXPECT_EQ(Filled<double>({0x010203}, Double, 24, {.highByteFirst = true}), onePixel({1, 2, 3}));
    // The first two doubles form one complex number, drawn white as it is infinite; the unpaired 1
    // draws nothing.
    EXPECT_EQ(Filled<double>({HUGE_VAL, 0, 1}, ComplexMatrix, 24), onePixel({255, 255, 255}));
}

}  // namespace

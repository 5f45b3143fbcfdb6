/*
 * Checks the operations that work on raw bytes or bits of a vector: shifts, logical recipes, truth
 * tables, and byte translation, keying and counting. Most of them change their first argument in
 * place, so the checks look at the elements that had to stay as well as at those that had to
 * change.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "algorithms/vectors/bits.h"
#include "algorithms/vectors/byte_tables.h"
#include "typed.h"

namespace {

TEST(VectBitShift, ShiftsLikeOneLongNumber) {
    constexpr uint64_t kNumber = 0x8123456789ABCDEF;
    for (const size_t size : {1, 4, 5, 8}) {
        // For size 8 this shifts by 64, which the built-in operator does not define; the helper
        // must give 0 here so that the mask becomes all ones.
        const uint64_t mask = ShiftLeft<uint64_t>(1, 8 * size) - 1;
        for (int count = -70; count <= 70; ++count) {
            uint64_t number = kNumber;
            VectBitShift({reinterpret_cast<uint8_t*>(&number), size}, count);
            // Masking before the right shift keeps bits of the bytes outside the vector from
            // moving in.
            const uint64_t shifted =
                count > 0 ? ShiftLeft(kNumber, count) : ShiftRight(kNumber & mask, -count);
            ASSERT_EQ(number, (shifted & mask) | (kNumber & ~mask)) << size << " " << count;
        }
    }
}

// A length of 0 reaches to the end of the vector, and a longer one than remains is cut there.
template <typename T>
std::vector<T> After(std::vector<T> elements, BitRecipe recipe, int start = 0, int length = 0) {
    VectLogOp(Typed(elements), recipe, start, length);
    return elements;
}

TEST(VectLogOp, ChangesOnlyTheElementsInItsRange) {
    using Shorts = std::vector<int16_t>;
    // Mask first, then xor: 0x34 & 0x0F is 0x04, and flipping its bits gives 0xFB.
    EXPECT_EQ(After(Bytes{0x12, 0x34, 0x56}, {.mask = 0x0F, .xorValue = 0xFFFF}, 1, 1),
              (Bytes{0x12, 0xFB, 0x56}));
    EXPECT_EQ(After(Shorts{-1, 0x100}, {.shift = -4, .orValue = 1}), (Shorts{0x0FFF, 0x11}));
    EXPECT_EQ(After(Shorts{-1, 0x4001}, {.shift = 2}, 1, 9), (Shorts{-1, 4}));
    // Doubles are rounded to integers before the shift: 2.5 becomes 3, then 6.
    EXPECT_EQ(After(Values{2.5, -2}, {.shift = 1}), (Values{6, -4}));
    EXPECT_EQ(After(Values{1, -1}, {.shift = 32}), (Values{0, 0}));
    EXPECT_EQ(After(Values{1}, {.shift = 1}, 5), Values{1});
}

TEST(MemBool, AppliesTheTruthTableWithARepeatedPattern) {
    for (uint8_t code = 0; code < 16; ++code) {
        Bytes destination = {0b1010'1010};
        MemBool(destination, Bytes{0b1100'1100}, BoolOp{code});
        // The two operands put every pair of bits into each nibble, so the code itself appears
        // twice: 8, which is AND, gives 0x88.
        EXPECT_EQ(destination[0], code * 0x11);
    }
    Bytes destination(5, 0xF0);
    MemBool(destination, Bytes{0x34, 0x12}, BoolOpNamed("NAND"));
    EXPECT_EQ(destination, (Bytes{0xCF, 0xEF, 0xCF, 0xEF, 0xCF}));
    MemBool(destination, {}, BoolOpNamed("unknown"));
    EXPECT_EQ(destination, Bytes(5));
}

TEST(ByteTables, TranslateKeyAndCount) {
    ByteTable plusOne;
    std::iota(plusOne.begin(), plusOne.end(), 1);
    Bytes data = {1, 2, 255};
    ByteTransl(data, plusOne);
    EXPECT_EQ(data, (Bytes{2, 3, 0}));
    ByteKeying(data, Bytes{7, 32, 9}, plusOne, 32);
    // Where the key byte equals the last argument, 32, the data byte stays; elsewhere it becomes
    // the table entry for the key. The 256 below equals no byte, so nothing stays.
    EXPECT_EQ(data, (Bytes{8, 3, 10}));
    ByteKeying(data, Bytes{0, 32, 0}, plusOne, 256);
    EXPECT_EQ(data, (Bytes{1, 33, 1}));

    std::array<uint32_t, kByteValues> counters{};
    // Counts two bytes out of every three, so the 9s are passed over. The next call adds to the
    // same counters.
    ByteHisto(counters, Bytes{1, 2, 9, 1, 1, 9}, 3, 2);
    ByteHisto(counters, Bytes{2, 2}, 1, 5);
    EXPECT_EQ(counters, (std::array<uint32_t, kByteValues>{0, 3, 3}));
}

}  // namespace

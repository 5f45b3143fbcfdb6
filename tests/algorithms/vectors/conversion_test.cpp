/*
 * Checks MemCopyConv, which converts arrays between element types, including packed bit fields,
 * three-byte integers and 80-bit floats. Most cases send doubles through a type and back, so the
 * expected numbers show what rounding and limiting that type applies. Others look at the packed
 * bits themselves, at integers too wide for a double, and at conversion within one buffer.
 */
#include "algorithms/vectors/conversion.h"

#include <gtest/gtest.h>

#include <numeric>

#include "typed.h"

namespace {

// Through another type and back, at odd addresses and with not a byte to spare.
Values Through(ElemType type, Values values) {
    const Conversion there{type, ElemType::Double};
    // The extra leading byte shifts the data to an odd address, while the end stays exactly at the
    // last converted byte.
    Bytes packed(1 + there.DestinationBytes(values.size()));
    MemCopyConv(&packed[1], values.data(), values.size(), there);
    // Hn is read back as plain three-byte integers, so its row shows the stored 24 bits.
    MemCopyConv(values.data(), &packed[1], values.size(),
                {ElemType::Double, type == ElemType::Hn ? kThreeBytes : type});
    return values;
}

TEST(MemCopyConv, RoundsAndLimitsByTheDestination) {
    // Halves round away from zero. What does not fit depends on the type: UInt8 limits 300 to 255,
    // Int8 keeps the low byte, 300 - 256 = 44, and Int32 turns 1e10 into INT32_MIN.
    const Values values = {2.5, -2.5, 300, 1e10, -1e10};
    const std::pair<ElemType, Values> cases[] = {
        {ElemType::UInt8, {3, 0, 255, 255, 0}},
        {ElemType::Int16, {3, -3, 300, 32767, -32768}},
        {ElemType::UInt16, {3, 0, 300, 65535, 0}},
        {ElemType::Int8, {3, -3, 44, 0, 0}},
        {ElemType::Int32, {3, -3, 300, INT32_MIN, INT32_MIN}},
        {ElemType::UInt32, {3, 4294967293, 300, 1410065408, 2884901888}},
        {ElemType::Int64, {3, -3, 300, 1e10, -1e10}},
        {ElemType::UInt64, {3, 0x1p64, 300, 1e10, 0x1p64 - 1e10}},
        {ElemType::Float, values},
        {ElemType::Extended, values},
        {ElemType::ComplexMatrix, values},
        {ElemType::Hn, {3, 0xFFFFFD, 300, 0x0BE400, 0xF41C00}},
        {kOneBit, {1, 0, 1, 1, 0}},
        {kTwoBits, {3, 0, 3, 3, 0}},
        {kFourBits, {3, 0, 15, 15, 0}},
        {ElemType{16}, Values(5)}};
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(Through(type, values), expected) << int(type);
    }
}

TEST(MemCopyConv, GivesAnIntegerZeroForANaNOfEitherSign) {
    using enum ElemType;
    for (const ElemType type :
         {UInt8, Int8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Hn, kFourBits}) {
        EXPECT_EQ(Through(type, {NAN, -NAN}), Values(2)) << int(type);
    }
    const PackedR80 extended[] = {PackR80(NAN), PackR80(-NAN)};
    // Starts with 7s so that an element left unwritten cannot pass for a zero.
    int64_t wide[] = {7, 7};
    MemCopyConv(wide, extended, 2, {Int64, Extended});
    EXPECT_EQ(std::vector(wide, wide + 2), (std::vector<int64_t>{0, 0}));
}

TEST(MemCopyConv, PacksFieldsFromEitherEndAndKeepsTheOthers) {
    const Bytes source = {1, 0, 1};
    const std::tuple<ElemType, Flags<ConvertOption>, int> cases[] = {
        {kOneBit, {}, 0xFFFD},
        {kOneBit, ConvertOption::HighBitsFirst, 0xFFBF},
        {kTwoBits, {}, 0xFFD1},
        {kFourBits, ConvertOption::HighBitsFirst, 0x1F10}};
    for (const auto& [type, options, expected] : cases) {
        // All ones at the start reveal which bits are left alone. One-bit fields 1, 0, 1 clear
        // only bit 1, or bit 6 when the high bits come first.
        uint16_t packed = 0xFFFF;
        MemCopyConv(&packed, source.data(), 3, {type, ElemType::UInt8, options});
        EXPECT_EQ(packed, expected);
    }
}

TEST(MemCopyConv, KeepsEveryDigitAmongTheWideTypes) {
    // Neither of the first two numbers fits the 53 significant bits of a double, so a detour
    // through double would change them. The 0 is skipped on the way back and leaves the 7.
    const uint64_t original[] = {UINT64_MAX - 1, (uint64_t{1} << 53) + 1, 0};
    PackedR80 extended[3];
    uint64_t back[] = {7, 7, 7};
    MemCopyConv(extended, original, 3, {ElemType::Extended, ElemType::UInt64});
    MemCopyConv(back, extended, 3,
                {ElemType::Int64, ElemType::Extended, ConvertOption::SkipEmptyExtended});
    EXPECT_EQ(std::vector(back, back + 3), (std::vector<uint64_t>{original[0], original[1], 7}));

    const PackedR80 huge = PackR80(1e400L);
    double value = 0;
    MemCopyConv(&value, &huge, 1, {ElemType::Double, ElemType::Extended});
    // A value beyond the range of double becomes 1e32, not infinity.
    EXPECT_EQ(value, 1e32);
}

TEST(MemCopyConv, WidensInPlace) {
    Values values(1000), expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    MemCopyConv(values.data(), expected.data(), 1000, {ElemType::Int16, ElemType::Double});
    // Source and destination start at the same address. Writing the first double covers the first
    // four shorts, so a simple pass from the front would destroy input it has yet to read.
    MemCopyConv(values.data(), values.data(), 1000, {ElemType::Double, ElemType::Int16});
    EXPECT_EQ(values, expected);
}

}  // namespace

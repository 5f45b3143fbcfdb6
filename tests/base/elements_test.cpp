/*
 * Checks element sizes by type code and the conversion of numbers to elements. DispatchElemType
 * turns a code into a C++ type, ToElement converts and ElementToR80 widens the result, so one
 * table can hold the expectations of different types. An R80 has room for any 64-bit integer,
 * which keeps those comparisons exact.
 */
#include "base/elements.h"

#include <gtest/gtest.h>

namespace {

TEST(Elements, SizesIncludeThePackedCodes) {
    const int sizes[] = {0, 1, 2, 2, 4, 4, 4, 1, 8, 8, 10, 8, 4, 8, 8, 8, 0, 1, 2};
    for (uint16_t code = 0; code < std::size(sizes); ++code) {
        EXPECT_EQ(VectElemSize(ElemType{code}), sizes[code]) << code;
    }
    EXPECT_EQ(VectElemSize(ElemType{131}), 3);
}

TEST(Elements, IntegersRoundThenClampOrWrap) {
    using enum ElemType;
    // Overflow depends on the type: UInt8 clamps 300 to 255, Int8 wraps 200 to 200 - 256 = -56 yet
    // clamps 3e9 to 127, and UInt32 wraps 4294967298 to 2 yet clamps 1e19. Below its range Int32
    // stops at -INT32_MAX, although INT32_MIN itself is kept. NaNs of either sign become 0 in the
    // integer types.
    const struct {
        ElemType type;
        double value;
        R80 stored;
    } cases[] = {
        {UInt8, 300, 255},
        {UInt8, -5, 0},
        {UInt8, 1e30, 255},
        {Int8, 200, -56},
        {Int8, 3e9, 127},
        {Int8, -3e9, -128},
        {Int16, 40000, 32767},
        {Int16, -1e30, -32768},
        {UInt16, 65535.5, 65535},
        {Int32, 2.5, 3},
        {Int32, -2.5, -3},
        {Int32, -2147483648.0, INT32_MIN},
        {Int32, -2147483649.0, -INT32_MAX},
        {Int32, 2147483647.5, INT32_MAX},
        {Int32, NAN, 0},
        {Int32, -NAN, 0},
        {Int8, -NAN, 0},
        {Int16, -NAN, 0},
        {UInt8, NAN, 0},
        {UInt32, NAN, 0},
        {Int64, -NAN, 0},
        {UInt64, NAN, 0},
        {UInt32, -1, UINT32_MAX},
        {UInt32, 4294967298.0, 2},
        {UInt32, 1e19, UINT32_MAX},
        {Hn, -1e19, 0},
        {Int64, 0x1p52 + 1, 0x1p52 + 1},
        {Int64, 0x1p63, INT64_MAX},
        {Int64, -0x1p63, INT64_MIN},
        {Int64, -INFINITY, -INT64_MAX},
        {UInt64, 1e19, 1e19},
        {UInt64, -2, UINT64_MAX - 1},
        {UInt64, 0x1p64, UINT64_MAX},
        {UInt64, -1e19, 0},
        {Float, 0.1, 0.1f},
        {Extended, 0.1, 0.1},
    };
    for (const auto& c : cases) {
        const R80 stored = DispatchElemType(
            c.type, [&]<typename T>() { return ElementToR80(ToElement<T>(c.value)); });
        EXPECT_EQ(stored, c.stored) << static_cast<int>(c.type) << " " << c.value;
    }
}

TEST(Elements, OnlyWideElementsTakeTheExtendedCopy) {
    // The copy, 2.5, differs from the plain value, 7, so a result shows which one was used. From
    // the copy, an integer takes the even neighbour 2.
    const PackedR80 exact = PackR80(2.5L);
    EXPECT_EQ(ToElement<int64_t>(7, exact), 2);
    EXPECT_EQ(ToElement<int64_t>(7, {}), 7);
    EXPECT_EQ(ToElement<int32_t>(7, exact), 7);
    EXPECT_EQ(UnpackR80(ToElement<PackedR80>(7, exact)), 2.5L);
    EXPECT_EQ(ToElement<int64_t>(-NAN, PackR80(-NAN)), 0);
    EXPECT_EQ(ToElement<uint64_t>(NAN, PackR80(NAN)), 0u);
}

}  // namespace

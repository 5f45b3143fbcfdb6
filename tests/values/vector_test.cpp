/*
 * Checks how VectAlloc sizes, reuses, moves and refuses blocks, and how VectSetDouble and
 * VectGetDouble store and read elements. Make supplies a vector whose bytes have a known fill, so
 * a test can tell bytes that were kept from bytes that were zeroed. The allocating calls take the
 * Holder of the pointer, since a resize may put another block in its place.
 */
#include "interp/values/vector.h"

#include <gtest/gtest.h>

namespace {

using enum VectOption;

// The fill is per byte, not per element: 0xFF in a UInt64 vector gives elements with the value
// UINT64_MAX.
VectorPtr Make(int64_t count, ElemType type, uint8_t fill = 0) {
    VectorPtr vector;
    EXPECT_EQ(VectAlloc(vector.Holder(), count, type), Error::None);
    std::ranges::fill(vector->Bytes(), fill);
    return vector;
}

// Cutting 4000 bytes to 800 ends with a block of 1024, but cutting to 3200 ends with 4096. Keep
// and NoShrink give 4096 even for 800.
TEST(Vector, BlockSizesFollowTheGrowthRules) {
    const struct {
        int64_t before, after;
        Flags<VectOption> options;
        int64_t size;
    } cases[] = {
        {0, 0, {}, 96},         {0, 800, {}, 1024},          {0, 968, {}, 1120},
        {800, 1100, {}, 1600},  {800, 1100, NewBlock, 1280}, {4000, 800, {}, 1024},
        {4000, 3200, {}, 4096}, {4000, 800, Keep, 4096},     {4000, 800, NoShrink, 4096},
    };
    for (const auto& c : cases) {
        VectorPtr vector = Make(c.before, ElemType::UInt8);
        ASSERT_EQ(VectAlloc(vector.Holder(), c.after, ElemType::None, c.options), Error::None);
        EXPECT_EQ(vector->bytesAlloc, c.size) << c.before << " -> " << c.after;
        EXPECT_EQ(vector->hMem, vector.Get());
    }
}

TEST(Vector, OptionsSayWhatAReusedBlockKeeps) {
    const struct {
        Flags<VectOption> options;
        uint8_t kept, added, behind;
    } cases[] = {{{}, 0, 0, 0}, {Keep, 7, 7, 7}, {Keep | ZeroGrowth, 7, 0, 7}, {ZeroTail, 7, 7, 0}};
    for (const auto& c : cases) {
        VectorPtr vector = Make(100, ElemType::UInt8, 7);
        // Shrinking with Keep leaves the old sevens behind the ten elements, so the next resize
        // shows what it wipes. Bytes 9, 19 and 20 are the last kept, the last added and the first
        // behind the new end.
        ASSERT_EQ(VectAlloc(vector.Holder(), 10, ElemType::None, Keep), Error::None);
        ASSERT_EQ(VectAlloc(vector.Holder(), 20, ElemType::None, c.options), Error::None);
        EXPECT_EQ(vector->Data()[9], c.kept);
        EXPECT_EQ(vector->Data()[19], c.added);
        EXPECT_EQ(vector->Data()[20], c.behind);
    }
}

TEST(Vector, AMovedBlockKeepsItsShapeOnlyWithItsContents) {
    VectorPtr vector = Make(4, ElemType::UInt8, 7);
    vector->blockFlags = BlockFlag::Pooled;
    vector->flags = VectFlag::Matrix;
    vector->rows = 2;
    ASSERT_EQ(VectAlloc(vector.Holder(), 5000, ElemType::None, Keep), Error::None);
    EXPECT_TRUE(vector->IsMatrix() && vector->rows == 2 && vector->Data()[3] == 7);
    // Without Keep the shape goes together with the contents. The block flags survive both
    // resizes.
    ASSERT_EQ(VectAlloc(vector.Holder(), 50000), Error::None);
    EXPECT_TRUE(!vector->IsMatrix() && vector->rows == 0 && vector->Data()[3] == 0);
    EXPECT_EQ(vector->blockFlags, BlockFlag::Pooled);
}

TEST(Vector, ARefusedResizeLeavesTheBlock) {
    VectorPtr vector = Make(3, ElemType::Double);
    // The first factor is 64 bits wide, so the product 2^32 is formed without overflow and it is
    // VectAlloc that refuses it.
    EXPECT_EQ(VectAlloc(vector.Holder(), int64_t{65536} * 65536), Error::CannotCreateVector);
    EXPECT_EQ(VectAlloc(vector.Holder(), -1), Error::CannotCreateVector);
    EXPECT_EQ(VectSetDouble(vector.Holder(), -1, 0), Error::NegativeIndex);
    EXPECT_EQ(VectSetDouble(vector.Holder(), INT32_MAX, 0), Error::CannotCreateVector);
    vector->blockFlags = BlockFlag::IndexDescriptor;
    EXPECT_EQ(VectAlloc(vector.Holder(), 1), Error::CannotCreateVector);
    EXPECT_EQ(vector->count, 3);
}

TEST(Vector, LockedPagesAreWipedWholeRatherThanMoved) {
    constexpr int64_t kSize = 17 << 20;
    VectorPtr vector = Make(kSize, ElemType::UInt8, 7);
    ASSERT_EQ(VectAlloc(vector.Holder(), 1, ElemType::None, Keep), Error::None);
    vector->flags = VectFlag::LockedPages;
    EXPECT_EQ(VectAlloc(vector.Holder(), 2 * kSize, ElemType::None, Keep), Error::OutOfMemory);
    // The last byte lies far behind the single element in use, so this shows that the wipe covers
    // the whole block and not just the counted part.
    EXPECT_EQ(vector->Data()[0] | vector->Data()[kSize - 1], 0);
    EXPECT_TRUE(vector->flags.Empty());
}

TEST(Vector, APlaceholderEndsWithTheFirstResize) {
    VectorPtr vector;
    ASSERT_EQ(VectAllocPlaceholder(vector.Holder()), Error::None);
    EXPECT_TRUE(vector->IsPlaceholder());
    ASSERT_EQ(VectAlloc(vector.Holder(), 192), Error::None);
    EXPECT_FALSE(vector->IsPlaceholder());
}

TEST(Vector, StoringGrowsTheVectorAndANulEndsABigString) {
    VectorPtr vector;
    // Storing at index 5 of an empty vector makes six Int16 elements. -2.5 is rounded to -3, and
    // reading past the end gives 0.
    ASSERT_EQ(VectSetDouble(vector.Holder(), 5, -2.5), Error::None);
    EXPECT_EQ(vector->elemType, ElemType::Int16);
    EXPECT_EQ(VectElemCount(*vector), 6);
    EXPECT_EQ(VectGetDouble(vector.Get(), 5), -3);
    EXPECT_EQ(VectGetDouble(vector.Get(), 6), 0);

    VectorPtr text = Make(20, ElemType::UInt8, 'x');
    text->flags = VectFlag::BigString;
    ASSERT_EQ(VectSetDouble(text.Holder(), 7, 0), Error::None);
    EXPECT_EQ(text->cols, 7);
}

TEST(Vector, WideElementsAreCopiedExactly) {
    VectorPtr from = Make(1, ElemType::UInt64, 0xFF);
    VectorPtr through = Make(1, ElemType::Extended);
    VectorPtr to = Make(1, ElemType::UInt64);
    // The lowest byte comes first, so the element becomes 2^64 - 3. A double can only round that
    // to 2^64, so the exact value has to travel in the PackedR80.
    from->Data()[0] = 0xFD;
    PackedR80 exact;
    EXPECT_EQ(VectGetDouble(from.Get(), 0, &exact), 0x1p64);
    ASSERT_EQ(VectSetDouble(through.Holder(), 0, 0, exact), Error::None);
    VectGetDouble(through.Get(), 0, &exact);
    ASSERT_EQ(VectSetDouble(to.Holder(), 0, 0, exact), Error::None);
    EXPECT_EQ(to->Data<uint64_t>()[0], UINT64_MAX - 2);
    // A Double element needs no exact copy, so the value left from the read before must be
    // cleared.
    VectGetDouble(Make(1, ElemType::Double, 1).Get(), 0, &exact);
    EXPECT_FALSE(exact.HasValue());
}

}  // namespace

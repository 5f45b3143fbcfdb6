/*
 * Checks the searches over vectors of different element types: the place of the largest or
 * smallest element, and the first element equal to a key under a mask. VectFind scans linearly
 * with fixed expectations and then serves as the reference for VectFindSorted, which also receives
 * an index of positions sorted by element. The index may cover only part of the vector or be no
 * proper index, and the position found must still be right.
 */
#include "algorithms/vectors/search.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "typed.h"

namespace {

TEST(VectMaxMinLoc, FindsTheFirstExtremeInTheDirectionOfTheSearch) {
    const Values doubles = {3, 9, 9, 1};
    const std::vector<int16_t> shorts = {3, 9, 9, 1};
    // A negative start counts from the end and searches backwards: -1 meets the 9 at 2 before the
    // one at 1, and -2 never sees the 1 at the end, so the minimum is the 3 at 0. With -5 nothing
    // is left.
    const int cases[][3] = {{0, 1, 3}, {2, 2, 3}, {-1, 2, 3}, {-2, 2, 0}, {-5, -1, -1}};
    for (const ElementView vector : {Typed(doubles), Typed(shorts)}) {
        for (const auto& [start, max, min] : cases) {
            EXPECT_EQ(VectMaxMinLoc(Extreme::Max, vector, start), max) << start;
            EXPECT_EQ(VectMaxMinLoc(Extreme::Min, vector, start), min) << start;
        }
    }
    // Past the end the result depends on the element type: doubles return the start itself, shorts
    // return 0.
    EXPECT_EQ(VectMaxMinLoc(Extreme::Max, Typed(doubles), 7), 7);
    EXPECT_EQ(VectMaxMinLoc(Extreme::Max, Typed(shorts), 7), 0);
}

TEST(VectFind, ComparesMaskedElementsWithTheKeyAsItIs) {
    const Bytes bytes = {5, 6, 7};
    const std::vector<int16_t> shorts = {0x1234, -1};
    const Values doubles = {1.4, 2.6, -1};
    // After the key come mask, start and length. A mask wider than the element takes in the
    // following bytes, so 6, 7 reads as 0x0706, and past the end zero is taken. A short -1 equals
    // 0xFFFF but not UINT32_MAX. The double 2.6 is rounded and matches 3.
    const std::tuple<ElementView, SearchKey, int> cases[] = {{Typed(bytes), {6}, 1},
                                                             {Typed(bytes), {6, 0, 2}, -1},
                                                             {Typed(bytes), {7, 0, 0, 2}, -1},
                                                             {Typed(bytes), {5, 0, -1}, -1},
                                                             {Typed(bytes), {0x0706, 0xFFFF}, 1},
                                                             {Typed(bytes), {7, 0xFFFF}, 2},
                                                             {Typed(shorts), {0x34, 0xFF}, 0},
                                                             {Typed(shorts), {0xFFFF}, 1},
                                                             {Typed(shorts), {UINT32_MAX}, -1},
                                                             {Typed(doubles), {3}, 1},
                                                             {Typed(doubles), {UINT32_MAX}, 2}};
    for (const auto& [vector, search, expected] : cases) {
        EXPECT_EQ(VectFind(vector, search), expected) << search.key;
    }
}

template <typename T>
void ExpectSameAsLinear(size_t count, size_t indexed) {
    std::mt19937 random(1);
    // Two hundred possible values give both repeated elements and keys that are missing.
    const auto draw = [&] { return static_cast<T>(random() % 200 - 100); };
    std::vector<T> elements(count);
    std::ranges::generate(elements, draw);
    std::vector<int32_t> index(indexed);
    // Covers only the first elements when indexed is less than count; hits behind them must come
    // from elsewhere.
    std::iota(index.begin(), index.end(), 0);
    std::ranges::sort(index, {}, [&](int32_t at) { return elements[at]; });

    for (int round = 0; round < 500; ++round) {
        const uint32_t mask = round % 5 == 0 ? 0x1F : 0;
        // The key is cut to the mask or the element width, because a negative element is compared
        // without sign extension. The start lies in the first half, and every other round limits
        // the length to 30.
        const SearchKey search{draw() & (mask ? mask : Typed(elements).ElementMask()), mask,
                               int64_t(random() % (count / 2)), round % 2 * 30};
        const SortedMatch match = VectFindSorted(Typed(elements), search, Typed(index));
        ASSERT_EQ(match.position, VectFind(Typed(elements), search));
        // The cast turns a miss, -1, into a huge number, so that no place is expected for it
        // either.
        ASSERT_EQ(match.place.has_value(), uint64_t(match.position) < indexed);
        ASSERT_TRUE(!match.place || index[*match.place] == match.position);
    }
}

TEST(VectFindSorted, AgreesWithTheLinearSearch) {
    ExpectSameAsLinear<int8_t>(100, 100);
    ExpectSameAsLinear<int16_t>(100, 30);
    ExpectSameAsLinear<uint16_t>(100, 80);
    ExpectSameAsLinear<int32_t>(3000, 2500);
}

TEST(VectFindSorted, DoesWithoutAnIndexThatIsNone) {
    // One index is sorted the wrong way round, the other holds -7 throughout, which is no position
    // at all; the element 25 must be found with both.
    std::vector<int32_t> elements(30), descending(30), wild(30, -7);
    std::iota(elements.begin(), elements.end(), 0);
    std::iota(descending.rbegin(), descending.rend(), 0);
    EXPECT_EQ(VectFindSorted(Typed(elements), {25}, Typed(descending)).position, 25);
    EXPECT_EQ(VectFindSorted(Typed(elements), {25}, Typed(wild)).position, 25);
}

}  // namespace

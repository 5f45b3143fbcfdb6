/*
 * Sorts index lists by the elements they point to and checks the order. Sorted starts from the
 * natural order, so an expected list names positions in the data, not values: -1 at position 5
 * puts 5 in front. Equal elements must come out with rising positions.
 */
#include "algorithms/vectors/sorting.h"

#include <gtest/gtest.h>

#include "typed.h"

namespace {

using Order = std::vector<int32_t>;

template <typename T>
Order Sorted(const std::vector<T>& data, SortDirection direction = SortDirection::Ascending) {
    Order order = NaturalOrder(data.size());
    SortByElements(order, Typed(data), direction);
    return order;
}

TEST(Sorting, IsStableWithNaNsLast) {
    const Values data{NAN, 0.0, INFINITY, -0.0, -NAN, -1, 0.0};
    EXPECT_EQ(Sorted(data), (Order{5, 1, 3, 6, 2, 0, 4}));
    // Descending is no mirror image of ascending: the equal zeros stay 1, 3, 6 and the NaNs stay
    // last.
    EXPECT_EQ(Sorted(data, SortDirection::Descending), (Order{2, 1, 3, 6, 5, 0, 4}));
}

TEST(Sorting, ComparesEveryTypeExactly) {
    EXPECT_EQ(Sorted<int32_t>({1, -1}), (Order{1, 0}));
    EXPECT_EQ(Sorted<uint32_t>({UINT32_MAX, 1}), (Order{1, 0}));
    // As doubles both values would round to 2^64 and tie, leaving 0, 1.
    EXPECT_EQ(Sorted<uint64_t>({UINT64_MAX, UINT64_MAX - 1}), (Order{1, 0}));
    EXPECT_EQ(Sorted<int64_t>({INT64_MIN, INT64_MIN + 1}, SortDirection::Descending),
              (Order{1, 0}));
    EXPECT_EQ(Sorted<PackedR80>({PackR80(1 + 0x1p-60L), PackR80(1)}), (Order{1, 0}));
    EXPECT_EQ(Sorted<float>({}), Order{});
}

TEST(Sorting, TellsPermutations) {
    EXPECT_TRUE(IsPermutation(Order{2, 0, 1}));
    for (const Order& order : {Order{0, 0, 1}, Order{1, 2, 3}, Order{-1, 0, 1}}) {
        EXPECT_FALSE(IsPermutation(order));
    }
}

}  // namespace

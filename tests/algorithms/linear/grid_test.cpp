/*
 * Checks three routines on regular grids: interpolation between grid points, the combination of
 * coordinates into linear indices, and the counting of values between edges. The inputs are small
 * enough to work out by hand, and they lean on the borders: points just outside, empty axes, NaN
 * and values equal to an edge.
 */
#include "algorithms/linear/grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matrix.h"

namespace {

using Values = std::vector<double>;
using Indices = std::vector<int32_t>;

// The spline reproduces x^2 + 10 y^2 exactly; the bilinear value is too high between the lines.
Matrix<> Bowl(size_t rows) {
    Matrix grid{rows, 5};
    // The column k % 5 serves as x and the row k / 5 as y.
    for (size_t k = 0; k < grid.elements.size(); ++k) {
        grid.elements[k] = (k % 5) * (k % 5) + 10 * (k / 5) * (k / 5);
    }
    return grid;
}

TEST(Interp2Grid, UsesTheSplineWhereItHasNeighbours) {
    // At (1.5, 1.5) the bilinear value is 2.5 + 25 = 27.5 and the spline gives 2.25 + 22.5 =
    // 24.75. Next to a border, or with three rows, the cubic methods fall back to 27.5-style
    // bilinear values. A single row ignores y, and points too far out give 0.
    const struct {
        size_t rows;
        uint8_t method;
        double x, y, expected;
    } cases[] = {{4, 0, 1.5, 1.5, 27.5},   {4, 'l', 1.5, 1.5, 27.5},
                 {4, 3, 1.5, 1.5, 24.75},  {4, 'C', 2.25, 1, 15.0625},
                 {4, 'c', 0.5, 1.5, 25.5}, {4, 'c', 3.5, 1.5, 37.5},
                 {4, 'c', 1.5, 2.5, 67.5}, {3, 'c', 1.5, 1.5, 27.5},
                 {2, 'c', 1.5, 9, 0},      {1, 'c', 1.5, 99, 2.25},
                 {1, 0, 1.5, 99, 2.5},     {4, 0, -0.5, 0, -0.5},
                 {4, 0, 4, 1, 0},          {4, 0, 1, 3, 0},
                 {4, 0, -1, 1, 0},         {4, 'c', NAN, 1, 0},
                 {4, 'c', 1, 1e300, 0},    {0, 'c', 1, 1, 0}};
    for (const auto& test : cases) {
        // No row expects -1, so an output that was never written fails.
        double value = -1;
        Interp2Grid(Bowl(test.rows), {&test.x, 1}, {&test.y, 1}, {&value, 1},
                    InterpolationOf(test.method));
        EXPECT_EQ(value, test.expected) << &test - cases;
    }
}

TEST(GridIndices, CombinesTheCoordinatesThatAreInside) {
    const Values x = {0, 1.5, 3, -0.5, NAN}, y = {1, 2, 0}, z = {5, -1}, one = {1}, far = {1e9};
    Indices indices;
    const auto run = [&](std::vector<GridAxis> axes) { return GridIndices(axes, indices); };
    EXPECT_EQ(run({{x, 3}, {y, 2}}), Error::None);
    // The first axis runs fastest: x = 1.5 rounds to 2, and with y = 1 the index is 2 + 3 * 1 = 5.
    // The x values 3, -0.5 and NaN are outside and skipped.
    EXPECT_EQ(indices, (Indices{3, 5, 0, 2}));
    // A size of 0 on the last axis sets no upper limit, so z = 5 adds 5 * 6 = 30; -1 is still
    // dropped.
    EXPECT_EQ(run({{x, 3}, {y, 2}, {z, 0}}), Error::None);
    EXPECT_EQ(indices, (Indices{33, 35, 30, 32}));
    EXPECT_EQ(run({{one, 2}, {one, 3}, {z, 6}, {y, 2}}), Error::None);
    EXPECT_EQ(indices, (Indices{69, 33}));
    EXPECT_EQ(run({{x, 3}, {y, 0}, {z, 9}}), Error::None);
    EXPECT_EQ(indices, Indices{});

    EXPECT_EQ(run({{x, 0}, {y, 2}}), Error::BadParameters);
    EXPECT_EQ(run({{x, 3}, {y, -1}}), Error::BadParameters);
    // The index would be about 3 * 1e9, too large for int32_t.
    EXPECT_EQ(run({{x, 3}, {far, 0}}), Error::CannotCreateVector);
}

TEST(HistCounts, SortsTheEdgeCasesByItsOptions) {
    const Values values = {0, 1, 2, 2.5, 3, 5, 6, NAN}, edges = {1, 2, 3};
    const std::pair<int, Values> cases[] = {
        {0, {1, 2, 1}}, {0x10, {1, 2}}, {0x20, {1, 2, 3}}, {0x30, {1, 1, 2, 3}}};
    for (const auto& [bits, expected] : cases) {
        const auto options = Flags<HistOption>::FromBits(bits);
        // The 9s must be overwritten, not added to. Three edges make 3, 2, 3 or 4 bins, depending
        // on the options.
        Values bins(*HistBinCount(edges.size(), options), 9);
        HistCounts(values, edges, options, bins);
        EXPECT_EQ(bins, expected) << bits;
    }
    // Zero edges have no gaps between them, so there is no valid count.
    EXPECT_FALSE(HistBinCount(0, HistOption::Between));
}

}  // namespace

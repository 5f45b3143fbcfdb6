/*
 * Adds up the power -weight of the lattice points, leaving out the origin, in two ways. One visits
 * a fixed square block; the other pairs column i with -i and uses the length that AddColumn
 * returns to decide when to stop.
 */
#include "algorithms/functions/modular/lattice_sums.h"

#include <algorithm>
#include <cmath>

#include "algorithms/functions/series.h"

namespace {

constexpr int kDefaultReach = 20;

// Adds the points i +- l tau and their opposites for l = 1, 2, ..., and returns the l at which they
// fell below the tolerance.
int AddColumn(Complex& sum, Complex tau, double exponent, int i, int reach, double tolerance) {
    int l = 1;
    for (; l <= reach; ++l) {
        const Complex below = i - l * tau;
        const Complex above = i + l * tau;
        if (below == Complex{} || above == Complex{}) continue;
        Complex group = RealPower(below, exponent) + RealPower(above, exponent);
        // For i = 0 the two points above are already each other's opposites, so adding these would
        // count them twice.
        if (i > 0) group += RealPower(-above, exponent) + RealPower(-below, exponent);
        if (ComplexAbs(group) < tolerance) break;
        sum += group;
    }
    return l;
}

}  // namespace

Complex SquareLatticeSum(Complex tau, int weight, int reach) {
    constexpr int kLargestReach = 1000;
    reach = TermLimit(reach, kLargestReach, kDefaultReach);
    Complex sum;
    for (int m = -reach; m <= reach; ++m) {
        for (int l = -reach; l <= reach; ++l) {
            const Complex point = m + l * tau;
            // A reach of 20 gives 41 * 41 points, less the origin.
            if (point != Complex{}) sum += RealPower(point, -1.0 * weight);
        }
    }
    return sum;
}

Complex ColumnLatticeSum(Complex tau, int weight, int reach, int digits) {
    constexpr int kLargestReach = 200;
    constexpr int kShortColumn = 3;  // No later column is longer, so the rest is negligible.
    reach = TermLimit(reach, kLargestReach, kDefaultReach);
    const double exponent = -1.0 * weight;
    Complex sum;
    for (int i = 0; i <= reach; ++i) {
        double tolerance = ToleranceOf(digits);
        if (i > 0) {
            // The points with l = 0, which AddColumn leaves out. The exponent is whole, so the
            // negative base gives no NaN.
            sum.re += std::pow(i, exponent) + std::pow(-i, exponent);
            tolerance *= std::max(1.0, ComplexAbs(tau));
        }
        const int end = AddColumn(sum, tau, exponent, i, reach, tolerance);
        // With a reach of 1, a column that merely runs out also returns 2, hence the second
        // condition.
        if (end < kShortColumn && reach > kShortColumn) break;
    }
    return sum;
}

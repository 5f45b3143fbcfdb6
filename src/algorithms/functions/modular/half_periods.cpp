#include "algorithms/functions/modular/half_periods.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>

#include "algorithms/functions/elliptic_integral.h"
#include "algorithms/functions/series.h"
#include "algorithms/linear/equations.h"

namespace {

using std::numbers::pi;

// Two complex numbers, as the solver sees them.
constexpr size_t kUnknowns = 4;
using Point = std::array<double, kUnknowns>;

Point Model(const Point& halfPeriods) {
    return std::bit_cast<Point>(InvariantsFromPeriods(std::bit_cast<Periods>(halfPeriods)));
}

// Moves x by one step of Newton's method, with forward differences over h. False if the Jacobian
// is singular.
bool NewtonStep(Point& x, const Point& y, Point residual, double h) {
    std::array<double, kUnknowns * kUnknowns> cells;
    const RealMatrix jacobian{cells.data(), kUnknowns, kUnknowns};
    for (size_t col = 0; col < kUnknowns; ++col) {
        Point moved = x;
        moved[col] += h;
        const Point movedY = Model(moved);
        for (size_t row = 0; row < kUnknowns; ++row) jacobian(row, col) = movedY[row] - y[row];
    }
    if (!SolveLinEqu(jacobian, residual)) return false;
    for (size_t i = 0; i < kUnknowns; ++i) x[i] += h * residual[i];
    return true;
}

// Improves x while that pays, and returns the root mean square of its residual. A start whose
// residual exceeds the limit is left alone: it would lead to some other basis.
double GaussNewtonSolve(const Point& target, Point& x, double limit) {
    constexpr int kMostSteps = 8;
    constexpr double kLeastGain = 0.9;
    constexpr double kDifferenceStep = 1e-8;
    double best = INFINITY;
    Point trial = x;
    for (int step = 0; step <= kMostSteps; ++step) {
        const Point y = Model(trial);
        Point residual;
        double squares = 0;
        for (size_t i = 0; i < kUnknowns; ++i) {
            residual[i] = target[i] - y[i];
            squares += residual[i] * residual[i];
        }
        const double rms = std::sqrt(squares / kUnknowns);
        if (!(rms < kLeastGain * best)) break;
        best = rms;
        x = trial;
        if (rms > limit || !NewtonStep(trial, y, residual, kDifferenceStep)) break;
    }
    return best;
}

Periods Times(Complex factor, const Periods& periods) {
    return {factor * periods.first, factor * periods.second};
}

// The estimate may belong to the lattice turned by a right angle, which has the opposite g3.
Periods Refined(const Invariants& invariants) {
    constexpr double kNearStart = 0.02;
    constexpr double kSolved = 1e-8;
    const double size = ComplexAbs(invariants.g2) + ComplexAbs(invariants.g3);
    const Periods estimate = HalfPeriodEstimate(invariants);
    for (const Periods& start : {estimate, Times(kImaginaryUnit, estimate)}) {
        Point x = std::bit_cast<Point>(start);
        const double rms = GaussNewtonSolve(std::bit_cast<Point>(invariants), x, kNearStart * size);
        if (rms < kSolved * size) return std::bit_cast<Periods>(x);
    }
    return estimate;
}

// The lattice is brought to about unit size for the solver, by a power of two, which is exact.
Periods Solve(const Invariants& invariants) {
    const auto [g2, g3] = invariants;
    const double inverseSize = std::max(std::pow(std::hypot(g2.re, g2.im), 1.0 / 4),
                                        std::pow(std::hypot(g3.re, g3.im), 1.0 / 6));
    const double size = std::exp2(1 - std::logb(inverseSize));
    const double cube = size * size * size;
    const Periods half = Times({size}, Refined({g2 * cube * size, g3 * cube * cube}));
    return half.first.re < 0 ? Times({-1}, half) : half;
}

// With g2 = 0 the lattice is made of equilateral triangles.
Periods EquianharmonicHalfPeriods(Complex g3) {
    constexpr double kHalfPeriodForOne = 1.5299540370571929;  // Gamma(1/3)^3 / (4 pi)
    const Complex first = kHalfPeriodForOne * RealPower(g3, -1.0 / 6);
    return {first, first * Complex{0.5, std::numbers::sqrt3 / 2}};
}

// The factor, a power of i, that takes the quadrants of the invariants into account.
Complex QuadrantTurn(const Invariants& invariants) {
    const auto [g2, g3] = invariants;
    Complex turn{1};
    if (g2.re < 0) turn *= g2.im < 0 ? -kImaginaryUnit : kImaginaryUnit;
    if (g3.re < 0) turn *= g3.im < 0 ? kImaginaryUnit : -kImaginaryUnit;
    return turn;
}

}  // namespace

Periods WeierstrassHalfPeriods(const Invariants& invariants) {
    // Fn over an array asks for the same lattice with every element.
    struct Solution {
        Invariants invariants;
        Periods halfPeriods;
    };
    thread_local std::optional<Solution> last;
    if (!last || last->invariants != invariants) last = {invariants, Solve(invariants)};
    return last->halfPeriods;
}

// From the roots of 4 t^3 - g2 t - g3 in their trigonometric form comes the parameter m of the
// elliptic integrals whose values the half periods are.
Periods HalfPeriodEstimate(const Invariants& invariants) {
    constexpr double kVanishingG2 = 1e-21;  // Its cube, against the discriminant's other term.
    const auto [g2, g3] = invariants;
    const Complex cube = g2 * g2 * g2;
    const Complex square = 27 * g3 * g3;
    if (ComplexAbs(cube) <= kVanishingG2 * ComplexAbs(square)) return EquianharmonicHalfPeriods(g3);

    Complex angle = ComplexAcos(RealPower(cube / (cube - square), -0.5));
    if (angle.re < 0) angle = -angle;
    const Complex u = 1 + 3 * ComplexCos((pi - angle) / 3) / ComplexCos(angle);
    const Complex m = u / 2 - RealPower(u * u / 4 - 1, 0.5);

    const Complex scale = std::numbers::sqrt2 * RealPower((1 - m + m * m) / (3 * g2), 0.25);
    return Times(scale * QuadrantTurn(invariants),
                 {EllipticK(RealPower(m, 0.5)), TimesI(EllipticK(RealPower(1 - m, 0.5)))});
}

Invariants InvariantsFromPeriods(const Periods& halfPeriods) {
    return LatticeInvariants(2 * halfPeriods.first, 2 * halfPeriods.second);
}

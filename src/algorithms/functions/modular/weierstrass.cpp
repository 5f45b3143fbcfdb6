#include "algorithms/functions/modular/weierstrass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "algorithms/functions/modular/modular_forms.h"
#include "algorithms/functions/modular/theta.h"

namespace {

Complex Square(Complex z) { return z * z; }

// The theta functions of one lattice.
class LatticeThetas {
public:
    explicit LatticeThetas(const Periods& periods) : scale(std::numbers::pi / periods.first) {
        // The opposite of the second period spans the same lattice, and the series need Im tau > 0.
        const Complex tau = periods.second / periods.first;
        q_ = ThetaNomeOf(tau.im < 0 ? -tau : tau);
    }

    Complex At(Theta which, Complex z = {}) const { return JacobiTheta(which, scale * z, q_); }

    const Complex scale;

private:
    Complex q_;
};

Complex WithoutWholePeriods(Complex z, const Periods& periods) {
    const auto [first, second] = CoordinatesOf(z, periods);
    return z - (std::round(first) * periods.first + std::round(second) * periods.second);
}

// In a skew basis, the nearest point of the lattice is not the one with the rounded coordinates.
Complex Descend(Complex z, const Periods& periods) {
    constexpr int kMostMoves = 100;
    for (int move = 0; move < kMostMoves; ++move) {
        const Complex neighbours[] = {z + periods.first, z - periods.first, z + periods.second,
                                      z - periods.second};
        const auto nearer = std::ranges::find_if(
            neighbours, [z](Complex other) { return ComplexNorm(other) < ComplexNorm(z); });
        if (nearer == std::end(neighbours)) break;
        z = *nearer;
    }
    return z;
}

}  // namespace

LatticeCoordinates CoordinatesOf(Complex z, const Periods& periods) {
    const auto cross = [](Complex a, Complex b) { return a.re * b.im - a.im * b.re; };
    const double area = cross(periods.first, periods.second);
    return {cross(z, periods.second) / area, cross(periods.first, z) / area};
}

// Far from the origin the theta functions overflow, although their quotient does not.
Complex WeierstrassP(Complex z, const Periods& periods) {
    return WeierstrassPByThetas(WithoutWholePeriods(z, periods), periods);
}

// Unlike the root of 4 P^3 - g2 P - g3, this product knows its sign and is accurate near its zeros.
Complex WeierstrassPPrime(Complex z, const Periods& periods) {
    z = WithoutWholePeriods(z, periods);
    const LatticeThetas thetas(periods);
    const Complex ratio = thetas.scale / thetas.At(Theta::One, z);
    Complex product{-2};
    for (const Theta which : {Theta::Two, Theta::Three, Theta::Four}) {
        product *= Square(thetas.At(which)) * thetas.At(which, z) * ratio;
    }
    return product;
}

Complex ReducePoint(Complex z, const Periods& periods, Flags<SkipStep> skip) {
    if (!skip.Has(SkipStep::WholePeriods)) z = WithoutWholePeriods(z, periods);
    return skip.Has(SkipStep::Descent) ? z : Descend(z, periods);
}

Complex WeierstrassPByThetas(Complex z, const Periods& periods) {
    const LatticeThetas thetas(periods);
    const Complex fourthPowers =
        Square(Square(thetas.At(Theta::Two))) + Square(Square(thetas.At(Theta::Three)));
    return SquaredThetaQuotient(z, periods) - Square(thetas.scale) / 3 * fourthPowers;
}

Complex SquaredThetaQuotient(Complex z, const Periods& periods) {
    const LatticeThetas thetas(periods);
    return Square(thetas.scale * thetas.At(Theta::Two) * thetas.At(Theta::Three) *
                  thetas.At(Theta::Four, z) / thetas.At(Theta::One, z));
}

Complex WeierstrassPByLatticeSum(Complex z, Complex tau, int reach) {
    Complex sum = 1 / Square(z);
    for (int k = -reach; k <= reach; ++k) {
        for (int l = -reach; l <= reach; ++l) {
            const Complex point = k + l * tau;
            if (k != 0 || l != 0) sum += 1 / Square(z + point) - 1 / Square(point);
        }
    }
    return sum;
}

Complex WeierstrassPNearZero(Complex z, const Periods& periods) {
    const auto [g2, g3] = LatticeInvariants(periods.first, periods.second);
    const Complex square = Square(z);
    return 1 / square + g2 / 20 * square + g3 / 28 * Square(square);
}

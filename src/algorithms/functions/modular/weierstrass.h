// Weierstrass' elliptic function P and its derivative, computed from theta functions.
#pragma once

#include "algorithms/functions/complex.h"
#include "base/flags.h"

// Two periods (or half periods) that span a lattice, in either orientation.
struct Periods {
    Complex first;
    Complex second;
};

constexpr Periods Doubled(const Periods& half) { return {2 * half.first, 2 * half.second}; }

// The real numbers with z = first * (first period) + second * (second period).
struct LatticeCoordinates {
    double first;
    double second;
};

LatticeCoordinates CoordinatesOf(Complex z, const Periods& periods);

// These take full periods. A point of the lattice gives an infinity or a NaN.
Complex WeierstrassP(Complex z, const Periods& periods);
Complex WeierstrassPPrime(Complex z, const Periods& periods);

// The rest are the parts of the experiments "WeierstrassP1" to "WeierstrassP6".

// The ways to a smaller z with the same value of P.
enum class SkipStep : int { Descent = 0x100, WholePeriods = 0x200 };

Complex ReducePoint(Complex z, const Periods& periods, Flags<SkipStep> skip);

// P at z as it is given, however far out.
Complex WeierstrassPByThetas(Complex z, const Periods& periods);

// The same without its constant term.
Complex SquaredThetaQuotient(Complex z, const Periods& periods);

// The defining sum over the lattice (1, tau), out to `reach` periods in each direction.
Complex WeierstrassPByLatticeSum(Complex z, Complex tau, int reach);

// The first three terms of the Laurent series.
Complex WeierstrassPNearZero(Complex z, const Periods& periods);

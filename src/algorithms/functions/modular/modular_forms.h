// The classical modular forms as q-series: Eisenstein's series, the invariants g2 and g3 of a
// lattice, and Klein's j.
#pragma once

#include <span>

#include "algorithms/functions/complex.h"
#include "algorithms/functions/modular/modular_group.h"

constexpr int kDefaultSeriesTerms = 100;

// g2 = 60 G4 and g3 = 140 G6, where Gk = 2 zeta(k) Ek.
constexpr double kG2PerG4 = 60;
constexpr double kG3PerG6 = 140;
constexpr double kJOfSquareLattice = 1728;

struct SeriesSum {
    Complex value;
    int terms = 0;  // How many it took.
};

enum class EisensteinSeries { DivisorSums, Lambert };

// The sum of sigma_(k-1)(n) q^n for 0 < n < termLimit, or the same as a Lambert series.
SeriesSum EisensteinTail(int weight, Complex q, int termLimit,
                         EisensteinSeries series = EisensteinSeries::DivisorSums);

// Ek is 1 plus this times the tail.
double EisensteinCoefficient(int weight);

// Ek at the argument that was reduced.
SeriesSum EisensteinE(int weight, const ReducedTau& reduced, int termLimit = kDefaultSeriesTerms);

struct Invariants {
    Complex g2;
    Complex g3;

    friend bool operator==(const Invariants&, const Invariants&) = default;
};

// Of the lattice with these two full periods.
Invariants LatticeInvariants(Complex first, Complex second);

// The 32 coefficients of j from that of 1/q on.
std::span<const double> KleinJCoefficients();

// What j is where it exceeds the doubles, and at q = 0.
constexpr double kJInsteadOfOverflow = 1e300;

// j / divisor at the argument that was reduced.
SeriesSum KleinJ(const ReducedTau& reduced, double divisor = 1);

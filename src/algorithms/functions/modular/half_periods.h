// From the invariants g2 and g3 of a lattice back to a pair of its half periods.
//
// A lattice has many bases. A closed-form estimate chooses the one that macros get, and Newton's
// method polishes it. Degenerate invariants (g2^3 = 27 g3^2) give no finite pair.
#pragma once

#include "algorithms/functions/modular/modular_forms.h"
#include "algorithms/functions/modular/weierstrass.h"

// The first has no negative real part.
Periods WeierstrassHalfPeriods(const Invariants& invariants);

// Exact for many real invariants, and rough or plain wrong for others.
Periods HalfPeriodEstimate(const Invariants& invariants);

Invariants InvariantsFromPeriods(const Periods& halfPeriods);

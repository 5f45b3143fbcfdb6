// Eisenstein's series Gk summed the way it is defined: over the points of the lattice (1, tau).
//
// This converges slowly. It is there for macros that want to compare it with the q-series.
#pragma once

#include "algorithms/functions/complex.h"

// Over the points m + l tau with m and l from -reach to reach; 20 unless that is from 1 to 1000.
Complex SquareLatticeSum(Complex tau, int weight, int reach);

// Column by column, each as far as its terms reach 10^-digits (10 digits unless positive). The
// reach is 20 unless it is from 1 to 200.
Complex ColumnLatticeSum(Complex tau, int weight, int reach, int digits);

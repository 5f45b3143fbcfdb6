// HnFn("Ec...", x, y, z): elliptic-curve and modular arithmetic on Hn integers.
//
// In place of an Hn value, the code of the letter p, n or g names that parameter of the current
// curve. After the first operand, any other plain number means p, and so does an omitted one.
#pragma once

#include <string_view>

#include "algorithms/curves/current_curve.h"

// The name comes without its "Ec". Fails with Error::BadParameters for a name that is unknown.
HnOperand EccOperation(CurveState& state, std::string_view name, const HnOperand& x,
                       const HnOperand& y, const HnOperand& z);

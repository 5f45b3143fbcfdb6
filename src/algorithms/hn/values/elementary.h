// The elementary functions of the language on Hn values.
#pragma once

#include "algorithms/hn/values/value.h"

enum class HnFunction {
    Power,  // Power(x, y)
    Log,    // log(x [, base])
    Exp,    // exp(x [, base])
    Log10,
    Reciproc,
    Negate,
    Sqrt,
    Int,
    Int64,
    Int32,
    UInt64,
    UInt32,
    Frac,
    Round,   // Round(x, -limbs after the point)
    Max,     // Max(x, y)
    Min,     // Min(x, y)
    Precis,  // Precis(x, digits) or Precis(x, -limbs)
    Inv,
};

// The result is computed at the resolution of x and carries it; a plain x takes that of y. Nothing
// where the function has no Hn form for these arguments, so that the caller uses the doubles.
std::optional<HnValue> HnElemFunction(HnFunction function, const HnOperand& x,
                                      const std::optional<HnOperand>& y = std::nullopt);

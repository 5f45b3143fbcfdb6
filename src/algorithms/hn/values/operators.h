// The operators of the language on Hn values.
//
// An operation works at the resolution of its first Hn operand, or at the other one's when that
// has none. The result carries that resolution on, with the first Hn operand's other settings.
// At least one operand is an Hn value.
#pragma once

#include <compare>

#include "algorithms/hn/values/value.h"

enum class HnOperator {
    Add,
    Subtract,
    Multiply,
    Divide,
    DivideInto,  // a \ b is b / a.
    Power,
    And,
    Or,
    Xor,
    Div,          // Div and Mod work on the integer parts.
    Mod,          // Has the sign of the dividend.
    PositiveMod,  // Is not negative when the divisor is positive.
    FMod,
    ShiftLeft,
    ShiftRight,
};

struct HnOperatorResult {
    HnValue value;
    std::optional<HnNumber> remainder;  // Of Div, for !Mod.
};

HnOperatorResult HnBinaryOp(HnOperator op, HnOperand left, HnOperand right);

std::partial_ordering HnCompareOperands(HnOperand left, HnOperand right);

/*
 * Applies a binary operator to two operands, or compares them, once both are Hn values prepared
 * for one shared resolution. Prepare settles that resolution and which operand counts as first,
 * and Apply calculates. HnBinaryOp then puts the flags of the first operand on the result,
 * whatever the calculation left there. Only Div also fills the second part of the result, with the
 * remainder.
 */
#include "algorithms/hn/values/operators.h"

#include <algorithm>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/computation.h"
#include "algorithms/hn/values/powers.h"
#include "base/numbers/convert.h"

namespace {

struct Operands {
    HnValue left;
    HnValue right;
    bool leftIsHn;
    int64_t resolution;

    // The left operand if it was an Hn value, otherwise the right one. Its flags govern the
    // operation, so in 7 / x with a plain 7 they come from x.
    const HnValue& First() const { return leftIsHn ? left : right; }
    const HnValue& Second() const { return leftIsHn ? right : left; }
};

// The left resolution wins unless it is exact or the left operand is plain: 6 and 8 give 6, exact
// and 8 give 8. It is read before the operands are moved, and a plain operand is converted at it.
Operands Prepare(HnOperand left, HnOperand right) {
    const auto* leftValue = std::get_if<HnValue>(&left);
    const auto* rightValue = std::get_if<HnValue>(&right);
    int64_t resolution = leftValue ? leftValue->resolution : kExact;
    if (resolution == kExact && rightValue) resolution = rightValue->resolution;
    return {ToHnValue(std::move(left), resolution), ToHnValue(std::move(right), resolution),
            leftValue != nullptr, resolution};
}

HnValue Rounded(HnNumber x, int64_t resolution) {
    if (resolution == kExact) return WithOwnResolution(std::move(x));
    return {HnTruncateLimbs(std::move(x), resolution), resolution};
}

// a and b come apart from the operands because DivideInto swaps them, while the flag is still that
// of the first operand.
HnValue Quotient(const Operands& in, const HnNumber& a, const HnNumber& b) {
    if (in.First().integerQuotient) return Rounded(HnDivideWhole(a, b).quotient, in.resolution);
    return Rounded(HnDivide(a, b, in.resolution), in.resolution);
}

// Both sides lose their fraction before the division, so 7.9 and 2.5 leave 1, where FMod leaves
// 0.4. A divisor between -1 and 1 becomes zero.
HnDivision DivideIntegerParts(const HnNumber& a, const HnNumber& b) {
    return HnDivideWhole(HnRoundToExp(a, 0, HnRounding::TowardZero),
                         HnRoundToExp(b, 0, HnRounding::TowardZero));
}

HnNumber PositiveRemainder(const HnNumber& a, const HnNumber& b) {
    const HnNumber remainder = DivideIntegerParts(a, b).remainder;
    // For -7 and 3 the remainder -1 becomes 2. A zero must return here, or a signed one would come
    // out as b. With a negative divisor the remainder stays as it is.
    if (!remainder.negative || remainder.IsZero() || b.negative) return remainder;
    return HnAdd(remainder, HnRoundToExp(b, 0, HnRounding::TowardZero));
}

// An integer loses the bits that are shifted below its point, a fraction those below its last limb.
HnNumber Shifted(HnNumber x, const HnNumber& amount, int direction) {
    if (x.IsSpecial()) return x;
    if (amount.IsNaN()) FailHnComputation(Error::BadParameters);
    constexpr double kBeyondAnyNumber = 0x1p40;
    // Clamping first keeps the conversion to an integer in range, even for an infinite amount. A
    // negative amount reverses the direction.
    const int64_t bits = direction * TruncToInt64(std::clamp(HnToDouble(amount), -kBeyondAnyNumber,
                                                             kBeyondAnyNumber));
    // A positive exponent means an integer with zero limbs left out, and the shift may push its
    // lowest bits below the point.
    if (bits < 0 && x.exponent > 0) {
        return HnCompact(HnRoundToExp(HnShift(x, bits), 0, HnRounding::TowardZero));
    }
    // A left shift gets room for the limbs it may add: 40 bits ask for 40 / 32 + 1 = 2.
    return HnShiftM(std::move(x), bits, bits > 0 ? bits / kLimbBits + 1 : 0);
}

HnOperatorResult Apply(HnOperator op, const Operands& in) {
    const HnNumber& a = in.left.number;
    const HnNumber& b = in.right.number;
    const int64_t resolution = in.resolution;
    const auto result = [&](HnNumber x) { return HnOperatorResult{{std::move(x), resolution}}; };
    const auto bitwise = [&](BitOperator bitOperator) {
        return result(HnBitOp(bitOperator, in.First().number, in.Second().number, resolution));
    };
    switch (op) {
        case HnOperator::Add: return result(HnAdd(a, b, resolution));
        case HnOperator::Subtract: return result(HnSub(a, b, resolution));
        case HnOperator::Multiply: return result(HnMul(a, b, resolution));
        case HnOperator::Divide: return {Quotient(in, a, b)};
        case HnOperator::DivideInto: return {Quotient(in, b, a)};
        case HnOperator::Power: return {HnPower(a, b, resolution)};
        case HnOperator::And: return bitwise(BitOperator::And);
        case HnOperator::Or: return bitwise(BitOperator::Or);
        case HnOperator::Xor: return bitwise(BitOperator::Xor);
        // Unlike FMod, the integer remainders are not rounded to the resolution, though they carry
        // it.
        case HnOperator::Mod: return result(DivideIntegerParts(a, b).remainder);
        case HnOperator::PositiveMod: return result(PositiveRemainder(a, b));
        case HnOperator::FMod: return {Rounded(HnDivideWhole(a, b).remainder, resolution)};
        case HnOperator::ShiftLeft: return result(Shifted(a, b, 1));
        case HnOperator::ShiftRight: return result(Shifted(a, b, -1));
        case HnOperator::Div: break;
    }
    // Reached by Div alone, which needs both parts of one division. An operator added without a
    // case would also end up here.
    auto [quotient, remainder] = DivideIntegerParts(a, b);
    return {{std::move(quotient), resolution}, std::move(remainder)};
}

}  // namespace

HnOperatorResult HnBinaryOp(HnOperator op, HnOperand left, HnOperand right) {
    const Operands in = Prepare(std::move(left), std::move(right));
    HnOperatorResult result = Apply(op, in);
    result.value.integerQuotient = in.First().integerQuotient;
    result.value.secondSquareRoot = in.First().secondSquareRoot;
    return result;
}

// A plain operand is compared after its conversion at the resolution of the other, not bit for
// bit.
std::partial_ordering HnCompareOperands(HnOperand left, HnOperand right) {
    const Operands in = Prepare(std::move(left), std::move(right));
    return HnCompare(in.left.number, in.right.number);
}

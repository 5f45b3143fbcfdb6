/*
 * Evaluates one elementary function on Hn operands. The first operand becomes an Hn value, and the
 * second is then converted at the resolution found for the first. One switch picks the
 * calculation, and most results take over the flags of the first value; Max and Min hand back one
 * of the two operands whole instead. The fixed-width integer functions wrap around by working on
 * the low limbs of the magnitude and treating the sign apart.
 */
#include "algorithms/hn/values/elementary.h"

#include <algorithm>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/transcendental.h"
#include "algorithms/hn/values/powers.h"

namespace {

constexpr int64_t kLimbsOf32Bits = 1;
constexpr int64_t kLimbsOf64Bits = 2;

// The low limbs of the integer part.
Natural LowInteger(const HnNumber& x, int64_t limbs) {
    // From this exponent on the number is a multiple of the limb base to the power limbs, so the
    // low limbs are zero and the long integer need not be built.
    return x.exponent >= limbs ? Natural() : x.InUnitsOf(0).LowLimbs(limbs);
}

Natural TwosComplement(const Natural& x, int64_t limbs) {
    // For x = 0 the difference is a one just above the kept limbs, and the final cut turns it into
    // 0.
    return (Natural(1).ShiftedByLimbs(limbs) - x).LowLimbs(limbs);
}

// Wraps like a signed machine integer. With one limb, 4294967295 has its top bit set, so its
// complement 1 is taken with the opposite sign: -1.
HnNumber SignedInteger(const HnNumber& x, int64_t limbs) {
    const Natural low = LowInteger(x, limbs);
    if (!low.Bit(limbs * kLimbBits - 1)) return {low, 0, x.negative};
    return {TwosComplement(low, limbs), 0, !x.negative};
}

// With one limb, -1 becomes 4294967295.
HnNumber UnsignedInteger(const HnNumber& x, int64_t limbs) {
    const Natural low = LowInteger(x, limbs);
    return {x.negative ? TwosComplement(low, limbs) : low};
}

HnNumber IntegerPart(const HnNumber& x) {
    return x.IsSpecial() ? x : HnNumber{x.InUnitsOf(0), 0, x.negative};
}

// Inverts the bits of the mantissa and keeps exponent and sign. The ones cover exactly the limbs
// of x, so the subtraction cannot go below zero. A single limb of 5 becomes 4294967290.
HnNumber Complement(const HnNumber& x) {
    const Natural ones = Natural(1).ShiftedByLimbs(x.Count()) - Natural(1);
    return {ones - x.mantissa, x.exponent, x.negative};
}

// A positive precision counts decimal digits and is converted to limbs, a negative one counts
// limbs directly.
HnNumber ToPrecision(const HnNumber& x, int64_t precision) {
    if (precision == 0) return {};
    return HnTruncateLimbs(x, precision > 0 ? LimbsForDigits(precision) : -precision);
}

// The functions whose result is as long as the resolution, or five limbs without one.
HnNumber Transcendental(HnFunction function, const HnValue& x, const std::optional<HnValue>& y) {
    constexpr uint64_t kDecimalBase = 10;
    const int64_t limbs = HnResolution(x);
    if (function == HnFunction::Exp) {
        // The second argument is the base, so the roles swap: exp(x, y) is y to the power x.
        return y ? HnPower(y->number, x.number, x.resolution).number
                 : HnTruncateLimbs(HnExp(x.number, limbs), x.resolution);
    }
    if (function == HnFunction::Log) {
        return y ? HnLogBase(x.number, y->number, limbs) : HnLn(x.number, limbs);
    }
    // Only Log10 gets here. Its base is fixed, so a second argument is an error.
    if (y) FailHnComputation(Error::TooManyParameters);
    return HnLogBase(x.number, {Natural(kDecimalBase)}, limbs);
}

// A plain x beside an Hn second operand is converted at that operand's resolution and carries it
// on; otherwise x decides for itself.
HnValue FirstArgument(const HnOperand& x, const std::optional<HnOperand>& y) {
    const auto* second = y ? std::get_if<HnValue>(&*y) : nullptr;
    if (!second || std::holds_alternative<HnValue>(x)) return ToHnValue(x);
    return {ToHnValue(x, second->resolution).number, second->resolution};
}

}  // namespace

std::optional<HnValue> HnElemFunction(HnFunction function, const HnOperand& first,
                                      const std::optional<HnOperand>& y) {
    const HnValue x = FirstArgument(first, y);
    // Overwrites the flags that a root calculation may have set, so that they pass unchanged
    // through a chain of calls.
    const auto likeX = [&x](HnValue result) {
        result.integerQuotient = x.integerQuotient;
        result.secondSquareRoot = x.secondSquareRoot;
        return result;
    };
    const auto result = [&](HnNumber number) { return likeX({std::move(number), x.resolution}); };
    const HnValue second = y ? ToHnValue(*y, x.resolution) : HnValue{};
    const int32_t amount = y ? HnOperandInt(*y) : 0;

    switch (function) {
        case HnFunction::Power:
            return result(HnPower(x.number, second.number, x.resolution).number);
        case HnFunction::Log:
        case HnFunction::Exp:
        case HnFunction::Log10:
            return result(Transcendental(function, x, y ? std::optional(second) : std::nullopt));
        case HnFunction::Reciproc: return likeX(HnRootValue(x.number, -1, x.resolution));
        case HnFunction::Negate: return result(HnNegate(x.number));
        case HnFunction::Sqrt: return likeX(HnSqrtValue(x, x.resolution));
        case HnFunction::Int: return result(IntegerPart(x.number));
        case HnFunction::Int64: return result(SignedInteger(x.number, kLimbsOf64Bits));
        case HnFunction::Int32: return result(SignedInteger(x.number, kLimbsOf32Bits));
        case HnFunction::UInt64: return result(UnsignedInteger(x.number, kLimbsOf64Bits));
        case HnFunction::UInt32: return result(UnsignedInteger(x.number, kLimbsOf32Bits));
        case HnFunction::Frac: return result(HnFraction(x.number));
        case HnFunction::Round:
            // Without a second argument the amount is 0, which rounds to an integer; -2 keeps two
            // limbs after the point.
            if (amount > 0) break;
            return result(HnRoundToExp(x.number, amount));
        // On a tie, or without a second operand, x is returned. The chosen operand keeps its own
        // flags and resolution.
        case HnFunction::Max: return y && HnCompare(x.number, second.number) < 0 ? second : x;
        case HnFunction::Min: return y && HnCompare(x.number, second.number) > 0 ? second : x;
        case HnFunction::Precis: return result(ToPrecision(x.number, amount));
        case HnFunction::Inv: return result(Complement(x.number));
    }
    return std::nullopt;
}

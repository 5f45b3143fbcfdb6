/*
 * Finds an algorithm by its name, ignoring case, and runs it on a bundle of operands. The
 * algorithms share one signature and take from x, y, z and n what they need. Small helpers convert
 * the operands and differ in how they treat a plain number: rounded, taken exactly or refused.
 * Unusable operands either end the computation with an error or give an empty result, which the
 * caller cannot tell from an unknown name.
 */
#include "algorithms/hn/values/named_operations.h"

#include <algorithm>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/powers.h"
#include "algorithms/hn/transcendental.h"
#include "algorithms/hn/values/powers.h"
#include "base/ascii.h"

namespace {

using Arguments = const HnFnArguments&;
using Result = std::optional<HnOperand>;

HnNumber NumberOf(const HnOperand& operand) { return ToHnValue(operand).number; }

// The tests and searches take a plain number bit for bit: 2^70 is not the decimal next to it.
HnNumber ExactNumberOf(Arguments in) {
    if (!in.hasX) FailHnComputation(Error::BadParameters);
    const auto* plain = std::get_if<PlainNumber>(&in.x);
    return plain ? NumberToHnExactly(*plain) : NumberOf(in.x);
}

// Refuses a plain number as well as a special one. The reference points into the operand and is
// valid only as long as that lives.
const HnNumber& FiniteHn(const HnOperand& operand) {
    const auto* value = std::get_if<HnValue>(&operand);
    if (!value || value->number.IsSpecial()) FailHnComputation(Error::BadParameters);
    return value->number;
}

// The second operand sets the precision, and a plain first one is converted to match it.
Result Agm(Arguments in) {
    const int64_t limbs = HnResolution(in.y);
    return HnValue{HnAgm(ToHnValue(in.x, limbs).number, NumberOf(in.y), limbs), limbs};
}

Result Agm1(Arguments in) {
    return HnValue{HnAgm(HnNumber::One(), NumberOf(in.x), kDefaultResolution), kDefaultResolution};
}

// A positive n overrides the resolution of x. An exact x is computed to its own length, but at
// least to the default, and the result still carries the exact resolution.
Result LogAgm(Arguments in) {
    const auto* value = std::get_if<HnValue>(&in.x);
    const int64_t resolution = in.n > 0 ? in.n : value ? value->resolution : kDefaultResolution;
    const HnNumber x = value ? value->number : NumberToHn(std::get<PlainNumber>(in.x), resolution);
    const int64_t limbs =
        resolution > kExact ? resolution : std::max(x.Count(), kDefaultResolution);
    return HnValue{HnLn(x, limbs), resolution};
}

Result Mul(Arguments in) {
    return HnValue{HnMul(NumberOf(in.x), NumberOf(in.y), std::max(in.n, 0))};
}

// The transform is exact, so the chunk size that a macro may pass in n has nothing to decide.
Result HMul(Arguments in) { return HnValue{HnFftMul(NumberOf(in.x), NumberOf(in.y))}; }

// x is the number of limbs after the point, with 0 for the default. An odd y bypasses the cached
// value. The result carries one limb more, for the 3 before the point.
Result Pi(Arguments in) {
    const int32_t given = HnOperandInt(in.x);
    if (given < 0) return std::nullopt;
    const int64_t limbs = given == 0 ? kDefaultResolution : given;
    const bool afresh = HnOperandInt(in.y) % 2 != 0;
    return HnValue{afresh ? HnPiAgm(limbs) : HnPi(limbs), limbs + 1};
}

Result RootOf(const HnOperand& operand, int32_t degree) {
    const HnValue x = ToHnValue(operand);
    return HnRootValue(x.number, degree, x.resolution);
}

Result ISqrt(Arguments in) { return RootOf(in.x, -2); }
Result Inv(Arguments in) { return RootOf(in.x, -1); }
Result Root(Arguments in) { return RootOf(in.x, HnOperandInt(in.y)); }

Result Sqr(Arguments in) { return HnValue{HnIntPower(NumberOf(in.x), 2)}; }

// The exponent goes in as a double, so a longer Hn exponent loses its lower digits here.
Result Power(Arguments in) {
    const HnValue x = ToHnValue(in.x);
    auto power = HnPowerReal(x.number, HnOperandDouble(in.y), x.resolution);
    if (!power) FailHnComputation(Error::BadParameters);
    return *std::move(power);
}

// One unit in the lowest limb of x: an exponent of -3 gives the limb base to the power -3.
Result Eps(Arguments in) { return HnValue{HnNumber::Make(Natural(1), NumberOf(in.x).exponent)}; }

// y counts all the limbs to keep, not those after the point, and the resolution of x stays as it
// was.
Result Round(Arguments in) {
    HnValue x = ToHnValue(in.x);
    x.number = HnTruncateLimbs(x.number, HnOperandInt(in.y));
    return x;
}

// Like MOD, the result has the sign that the power itself would have.
Result PowMod(Arguments in) {
    const HnNumber& base = FiniteHn(in.x);
    const Natural exponent = FiniteHn(in.y).InUnitsOf(0);
    const Natural modulus = FiniteHn(in.z).InUnitsOf(0);
    if (modulus.IsZero()) FailHnComputation(Error::BadParameters);
    Natural power = HnPowMod(base.InUnitsOf(0), exponent, modulus);
    // Has to be worked out before the power is moved away. (-2)^3 mod 5 gives -3, while a zero
    // result gets no sign.
    const bool negative = base.negative && exponent.IsOdd() && !power.IsZero();
    return HnValue{{std::move(power), 0, negative}};
}

PrimalityTest TestOf(Arguments in) { return {HnOperandInt(in.y), in.random}; }

Result IsPrime(Arguments in) {
    const HnNumber x = ExactNumberOf(in);
    // An exponent other than 0 means a fraction or a multiple of the limb base, neither of which
    // is prime. The test itself therefore sees only integers.
    const bool prime = x.exponent == 0 && !x.negative && HnIsPrime(x.mantissa, TestOf(in));
    return PlainNumber{prime ? 1.0 : 0.0};
}

Natural SearchStart(Arguments in) {
    const HnNumber x = ExactNumberOf(in);
    if (x.IsSpecial()) FailHnComputation(Error::BadParameters);
    return HnRoundToExp(x, 0).InUnitsOf(0);
}

Result GetPrime(Arguments in) { return HnValue{{PrimeAtOrAbove(SearchStart(in), TestOf(in))}}; }

Result GetPrimeBelow(Arguments in) {
    // There may be no prime to find, as none lies below 2.
    auto prime = PrimeAtOrBelow(SearchStart(in), TestOf(in));
    if (!prime) FailHnComputation(Error::BadParameters);
    return HnValue{{*std::move(prime)}};
}

// The added one makes the search strict: 7 leads to 11, where GetPrime would return 7.
Result NextPrime(Arguments in) {
    return HnValue{{PrimeAtOrAbove(SearchStart(in) + Natural(1), TestOf(in))}};
}

Result RndPrime(Arguments in) {
    const int32_t count = HnOperandInt(in.x);
    if (count < 1) return std::nullopt;
    // The count comes from the macro, so it is checked before memory is taken for it.
    RequireLimbs(count);
    std::vector<Limb> limbs(count);
    std::ranges::generate(limbs, in.random);
    // Starts the search at an odd number. The top limb stays as drawn and may be zero, so the
    // prime can be shorter than count limbs.
    limbs[0] |= 1;
    return HnValue{{PrimeAtOrAbove(Natural(std::move(limbs)), TestOf(in))}};
}

// A step of 1 multiplies all the factors and 2 every other one, so 7 gives 5040 or 105. The size
// is compared as a double, before the operand is narrowed to 32 bits.
Result FactorialOf(const HnOperand& x, int step) {
    if (HnOperandDouble(x) > INT32_MAX) FailHnComputation(Error::OutOfMemory);
    return HnValue{{HnFactorial(HnOperandInt(x), step)}};
}

Result Factorial(Arguments in) { return FactorialOf(in.x, 1); }
Result DoubleFactorial(Arguments in) { return FactorialOf(in.x, 2); }
Result Nop(Arguments) { return HnValue{}; }

struct NamedOperation {
    std::string_view name;
    Result (*compute)(Arguments);
};

// Names are compared whole, so "!" cannot catch "!!" and the order of the rows does not matter.
constexpr NamedOperation kOperations[] = {
    {"Agm", Agm},
    {"Agm1", Agm1},
    {"LogAgm", LogAgm},
    {"Mul", Mul},
    {"HMul", HMul},
    {"Pi", Pi},
    {"ISqrt", ISqrt},
    {"Inv", Inv},
    {"Sqr", Sqr},
    {"Root", Root},
    {"Power", Power},
    {"Eps", Eps},
    {"Round", Round},
    {"PowMod", PowMod},
    {"IsPrime", IsPrime},
    {"GetPrime", GetPrime},
    {"NextPrime", NextPrime},
    {"RndPrime", RndPrime},
    {"!!", DoubleFactorial},
    {"!", Factorial},
    {"NOP", Nop},
};

}  // namespace

std::optional<HnOperand> HnFn(std::string_view name, const HnFnArguments& arguments) {
    // Macros spell this one out as "GetPrimeBelow" or "GetPrimeBack".
    if (StartsWithNoCase(name, "GetPrimeB")) return GetPrimeBelow(arguments);
    for (const NamedOperation& operation : kOperations) {
        if (EqualsNoCase(name, operation.name)) return operation.compute(arguments);
    }
    return std::nullopt;
}

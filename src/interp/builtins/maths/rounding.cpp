// From numbers to integers, and between limits.
//
// Where the argument carries an extended copy, these work on that, so that a 64-bit integer passes
// through them with all its digits. Over an array they run as kernels on the same routines; a
// complex array gives the rounded real parts.

#include <algorithm>
#include <cmath>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/operands/array_functions.h"
#include "interp/operands/hn_operands.h"

namespace {

// The low 64 bits of the integer part.
int64_t WrappedInteger(const Value& x) {
    return x.ext.HasValue() ? R80ToInt64Wrap(x.AsR80()) : RoundWrap64(std::trunc(x.re));
}

// Int64(x), Int32(x), UInt64(x), UInt32(x), UInt(x)
template <typename T>
Error ToInteger(Invocation& invocation) {
    const auto integer = static_cast<T>(WrappedInteger(invocation.Given(0)));
    if (sizeof(T) == sizeof(int64_t) && invocation.Given(0).ext.HasValue())
        return invocation.ReturnR80(integer);
    return invocation.Return(static_cast<double>(integer));
}

// Int of an element of an array.
struct IntegerPart {
    double operator()(double x) const {
        return std::fabs(x) < kTwoPow63 ? static_cast<double>(TruncToInt64(x)) : x;
    }
    double operator()(Complex z) const { return (*this)(z.re); }
    R80 operator()(R80 x) const {
        if (!(std::fabs(static_cast<double>(x)) < kTwoPow63)) return x;
        return static_cast<R80>(R80ToInt64Wrap(x));
    }
};

// Over an array, a function of one number that its routine computes.
template <typename Routine>
Error OverArray(Invocation& invocation) {
    const int arrayParam = TakeElementArray(invocation);
    return MapOverElements(invocation, arrayParam, Routine{});
}

// Int(x)
Error Int(Invocation& invocation) {
    const Value& x = invocation.Given(0);
    if (std::fabs(x.re) < kTwoPow63) {
        if (x.ext.HasValue()) return ToInteger<int64_t>(invocation);
        return invocation.Return(static_cast<double>(TruncToInt64(x.re)));
    }
    return invocation.Return(Value{.kind = ValueKind::Real, .ext = x.ext, .re = x.re});
}

double FractionalPart(double x) { return std::fabs(x) < kTwoPow63 ? x - std::trunc(x) : 0; }

// Frac(x)
Error Frac(Invocation& invocation) {
    return invocation.Return(FractionalPart(invocation.Number(0)));
}

// Frac of an element: an extended one is taken as a double.
struct FractionOf {
    double operator()(double x) const { return FractionalPart(x); }
    double operator()(Complex z) const { return FractionalPart(z.re); }
    R80 operator()(R80 x) const { return FractionalPart(static_cast<double>(x)); }
};

// Floor(x), Ceil(x)
template <double (*kOfDouble)(double), R80 (*kOfExtended)(R80)>
Error RoundOneWay(Invocation& invocation) {
    const Value& x = invocation.Given(0);
    if (x.ext.HasValue()) return invocation.ReturnR80(kOfExtended(x.AsR80()));
    return invocation.Return(kOfDouble(x.re));
}

template <double (*kOfDouble)(double), R80 (*kOfExtended)(R80)>
struct OneWay {
    double operator()(double x) const { return kOfDouble(x); }
    double operator()(Complex z) const { return kOfDouble(z.re); }
    R80 operator()(R80 x) const { return kOfExtended(x); }
};

// A step such as 0.01 has no exact form, but its reciprocal has.
R80 RoundExtendedToMultiple(R80 x, double step) {
    constexpr double kSmallestInvertedStep = 1.999e-19;
    const R80Precision precision;
    if (!(step > 0)) step = 1;
    if (step <= kSmallestInvertedStep || step >= 0.5) return RoundR80(x / step) * step;
    const double steps = std::trunc(1 / step + 0.5);
    return RoundR80(x * steps) / steps;
}

// Round(x [, step])
Error Round(Invocation& invocation) {
    const Value& x = invocation.Given(0);
    const double step = invocation.Number(1);
    Value rounded = Value::FromReal(RoundToMultiple(x.re, step));
    if (x.IsComplex()) return invocation.Return(Complex{rounded.re, RoundToMultiple(x.imag, step)});
    if (x.ext.HasValue()) rounded.ext = PackR80(RoundExtendedToMultiple(x.AsR80(), step));
    return invocation.Return(rounded);
}

// Round of an element, to the same step for all.
struct RoundedToStep {
    double step;

    double operator()(double x) const { return RoundToMultiple(x, step); }
    double operator()(Complex z) const { return RoundToMultiple(z.re, step); }
    // A rounded value without an extended copy leaves that of the double.
    R80 operator()(R80 x) const {
        const R80 rounded = RoundExtendedToMultiple(x, step);
        if (PackR80(rounded).HasValue()) return rounded;
        return (*this)(static_cast<double>(x));
    }
};

// The step counts with its first element where it is an array; an array of steps for one number
// goes element by element.
Error RoundOverArray(Invocation& invocation) {
    if (TakeElementArray(invocation) != 0) return ApplyToElements(invocation);
    return MapOverElements(invocation, 0, RoundedToStep{invocation.Number(1)});
}

// Precis(x, digits)
Error Precis(Invocation& invocation) {
    const Value& x = invocation.Given(0);
    const double re = RoundToDigits(x.re, invocation.Int(1));
    if (x.IsComplex())
        return invocation.Return(Complex{re, RoundToDigits(x.imag, invocation.Int(1))});
    return invocation.Return(re);
}

// Precis of an element: an extended one is taken as a double.
struct RoundedToDigits {
    int digits;

    double operator()(double x) const { return RoundToDigits(x, digits); }
    double operator()(Complex z) const { return RoundToDigits(z.re, digits); }
    R80 operator()(R80 x) const { return RoundToDigits(static_cast<double>(x), digits); }
};

Error PrecisOverArray(Invocation& invocation) {
    if (TakeElementArray(invocation) != 0) return ApplyToElements(invocation);
    return MapOverElements(invocation, 0, RoundedToDigits{invocation.Int(1)});
}

// GetLim(x, low, high)
Error GetLim(Invocation& invocation) {
    return invocation.Return(
        std::max(std::min(invocation.Number(0), invocation.Number(2)), invocation.Number(1)));
}

// Max(x [, y])
Error Max(Invocation& invocation) {
    const bool first = !invocation.Has(1) || invocation.Number(0) > invocation.Number(1);
    return invocation.Return(invocation.Number(first ? 0 : 1));
}

// Min(x [, y])
Error Min(Invocation& invocation) {
    const bool first = !invocation.Has(1) || invocation.Number(0) < invocation.Number(1);
    return invocation.Return(invocation.Number(first ? 0 : 1));
}

constexpr ElementFunction kRoundingFunctions[] = {
    {Command::Int, Int, OverArray<IntegerPart>, Attribute::Pure},
    {Command::Frac, Frac, OverArray<FractionOf>, Attribute::Pure},
    {Command::Floor, RoundOneWay<std::floor, R80Floor>, OverArray<OneWay<std::floor, R80Floor>>,
     Attribute::Pure},
    {Command::Ceil, RoundOneWay<std::ceil, R80Ceil>, OverArray<OneWay<std::ceil, R80Ceil>>,
     Attribute::Pure},
    {Command::Round, Round, RoundOverArray, Attribute::Pure},
    {Command::Precis, Precis, PrecisOverArray},
};

constexpr Builtin kRoundingBuiltins[] = {
    {Command::Int64, ToInteger<int64_t>},   {Command::Int32, ToInteger<int32_t>},
    {Command::UInt64, ToInteger<uint64_t>}, {Command::UInt32, ToInteger<uint32_t>},
    {Command::UInt, ToInteger<uint32_t>},   {Command::GetLim, GetLim, Attribute::Pure},
    {Command::Max, Max, Attribute::Pure},   {Command::Min, Min, Attribute::Pure},
};

constexpr HnForm kHnForms[] = {
    {Command::Int, HnFunction::Int},       {Command::Int64, HnFunction::Int64},
    {Command::Int32, HnFunction::Int32},   {Command::UInt64, HnFunction::UInt64},
    {Command::UInt32, HnFunction::UInt32}, {Command::UInt, HnFunction::UInt32},
    {Command::Frac, HnFunction::Frac},     {Command::Round, HnFunction::Round},
    {Command::Max, HnFunction::Max},       {Command::Min, HnFunction::Min},
    {Command::Precis, HnFunction::Precis},
};

}  // namespace

void RegisterRoundingBuiltins() {
    RegisterBuiltins(kRoundingBuiltins);
    RegisterElementFunctions(kRoundingFunctions);
    RegisterHnForms(kHnForms);
}

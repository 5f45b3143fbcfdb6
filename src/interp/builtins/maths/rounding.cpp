// From numbers to integers, and between limits.
//
// Where the argument carries an extended copy, these work on that, so that a 64-bit integer passes
// through them with all its digits.

#include <algorithm>
#include <cmath>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"

namespace {

// The low 64 bits of the integer part.
int64_t WrappedInteger(const MCVal& x) {
    return x.ext.HasValue() ? R80ToInt64Wrap(x.AsR80()) : RoundWrap64(std::trunc(x.re));
}

// Int64(x), Int32(x), UInt64(x), UInt32(x)
template <typename T>
Error ToInteger(Call& call) {
    const auto integer = static_cast<T>(WrappedInteger(call.Value(0)));
    if (sizeof(T) == sizeof(int64_t) && call.Value(0).ext.HasValue())
        return call.ReturnR80(integer);
    return call.Return(static_cast<double>(integer));
}

// Int(x)
Error Int(Call& call) {
    const MCVal& x = call.Value(0);
    if (std::fabs(x.re) < kTwoPow63) {
        if (x.ext.HasValue()) return ToInteger<int64_t>(call);
        return call.Return(static_cast<double>(TruncToInt64(x.re)));
    }
    return call.Return(MCVal{.kind = ValueKind::Real, .ext = x.ext, .re = x.re});
}

// Frac(x)
Error Frac(Call& call) {
    const double x = call.Number(0);
    return call.Return(std::fabs(x) < kTwoPow63 ? x - std::trunc(x) : 0);
}

// Floor(x), Ceil(x)
template <double (*kOfDouble)(double), R80 (*kOfExtended)(R80)>
Error RoundOneWay(Call& call) {
    const MCVal& x = call.Value(0);
    if (x.ext.HasValue()) return call.ReturnR80(kOfExtended(x.AsR80()));
    return call.Return(kOfDouble(x.re));
}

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
Error Round(Call& call) {
    const MCVal& x = call.Value(0);
    const double step = call.Number(1);
    MCVal rounded = MCVal::FromReal(RoundToMultiple(x.re, step));
    if (x.IsComplex()) return call.Return(Complex{rounded.re, RoundToMultiple(x.imag, step)});
    if (x.ext.HasValue()) rounded.ext = PackR80(RoundExtendedToMultiple(x.AsR80(), step));
    return call.Return(rounded);
}

// Precis(x, digits)
Error Precis(Call& call) {
    const MCVal& x = call.Value(0);
    const double re = RoundToDigits(x.re, call.Int(1));
    if (x.IsComplex()) return call.Return(Complex{re, RoundToDigits(x.imag, call.Int(1))});
    return call.Return(re);
}

// GetLim(x, low, high)
Error GetLim(Call& call) {
    return call.Return(std::max(std::min(call.Number(0), call.Number(2)), call.Number(1)));
}

// Max(x [, y])
Error Max(Call& call) {
    const bool first = !call.Has(1) || call.Number(0) > call.Number(1);
    return call.Return(call.Number(first ? 0 : 1));
}

// Min(x [, y])
Error Min(Call& call) {
    const bool first = !call.Has(1) || call.Number(0) < call.Number(1);
    return call.Return(call.Number(first ? 0 : 1));
}

constexpr Builtin kRoundingBuiltins[] = {
    {Command::Int, Int},
    {Command::Int64, ToInteger<int64_t>},
    {Command::Int32, ToInteger<int32_t>},
    {Command::UInt64, ToInteger<uint64_t>},
    {Command::UInt32, ToInteger<uint32_t>},
    {Command::UInt, ToInteger<uint32_t>},
    {Command::Frac, Frac},
    {Command::Floor, RoundOneWay<std::floor, R80Floor>},
    {Command::Ceil, RoundOneWay<std::ceil, R80Ceil>},
    {Command::Round, Round},
    {Command::Precis, Precis},
    {Command::GetLim, GetLim},
    {Command::Max, Max},
    {Command::Min, Min},
};

}  // namespace

void RegisterRoundingBuiltins() { RegisterBuiltins(kRoundingBuiltins); }

// The functions that tell what sort of number they were given.

#include <cmath>

#include "algorithms/hn/layout.h"
#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/values/objects.h"

namespace {

// A double of the argument's sign and class. An Hn number's own double may have overflowed or
// vanished.
double Representative(const Value& value) {
    // Only an Hn number needs decoding from its block; for any other value the double in re
    // already has the right sign and class.
    if (!value.IsHn()) return value.re;
    const HnNumber x = LoadHnNumber(value.block->Elements<uint32_t>());
    // Zero and special values keep their class through the conversion. Every other Hn number
    // becomes 1 or -1, so one beyond a double's range still counts as finite, and one too small
    // for a double still has its sign.
    if (x.IsSpecial() || x.IsZero()) return HnToDouble(x);
    return x.negative ? -1 : 1;
}

// IsNaN(x)
Error IsNaN(Invocation& invocation) {
    return invocation.Return(std::isnan(Representative(invocation.Given(0))));
}

// IsFinite(x)
Error IsFinite(Invocation& invocation) {
    return invocation.Return(std::isfinite(Representative(invocation.Given(0))));
}

// IsInf(x)
Error IsInf(Invocation& invocation) {
    return invocation.Return(std::isinf(Representative(invocation.Given(0))));
}

// IsReal(x)
Error IsReal(Invocation& invocation) {
    constexpr double kNegligibleRatio = 1e15;
    const double re = Representative(invocation.Given(0));
    const double im = invocation.ComplexNumber(0).im;
    // The imaginary part may be at most 1e-15 of the real part: 1 + 1e-16i passes as 1 >= 0.1, 1 +
    // 1e-14i fails as 1 < 10. Zero passes, a NaN fails the comparison. Without the finiteness
    // test, infinity in both parts would pass.
    return invocation.Return(std::isfinite(im) &&
                             std::fabs(re) >= kNegligibleRatio * std::fabs(im));
}

// Sgn(x)
Error Sgn(Invocation& invocation) {
    const double x = Representative(invocation.Given(0));
    // A NaN fails both comparisons and so gives 0, like zero itself.
    return invocation.Return((x > 0) - (x < 0));
}

// Shared by Not and Bool, which keeps them opposite for every number: 0.3 rounds to 0, so Not
// gives 1 and Bool gives 0.
bool RoundsToZero(double x) { return RoundToInt32Checked(x).value == 0; }

// Not(x)
Error Not(Invocation& invocation) { return invocation.Return(RoundsToZero(invocation.Number(0))); }

// Bool(x)
Error Bool(Invocation& invocation) {
    return invocation.Return(!RoundsToZero(invocation.Number(0)));
}

// IsObject(handle)
Error IsObject(Invocation& invocation) {
    return invocation.Return(invocation.Objects().Members(invocation.Number(0)) != nullptr);
}

constexpr Builtin kNumberTestBuiltins[] = {
    {Command::IsNaN, IsNaN},
    {Command::IsFinite, IsFinite},
    {Command::IsInf, IsInf},
    {Command::IsReal, IsReal},
    {Command::Sgn, Sgn, Attribute::Pure},
    {Command::Not, Not, Attribute::Pure},
    {Command::Bool, Bool, Attribute::Pure},
    {Command::IsObject, IsObject},
};

}  // namespace

void RegisterNumberTestBuiltins() { RegisterBuiltins(kNumberTestBuiltins); }

// The special functions that are built-ins of their own. Fn is in named_function_call.cpp.

#include "algorithms/functions/erf.h"
#include "algorithms/functions/gamma.h"
#include "algorithms/functions/modular/modular_by_name.h"
#include "algorithms/functions/modular/theta.h"
#include "algorithms/functions/zeta.h"
#include "interp/dispatch.h"
#include "special/builtins.h"

namespace {

// GammaFn(x)
Error GammaFn(Call& call) {
    if (call.Given(0).IsComplex()) return call.Return(ComplexGamma(call.ComplexNumber(0)));
    return call.Return(RealGamma(call.Number(0)));
}

// GammaLog(x)
Error GammaLog(Call& call) {
    if (call.Given(0).IsComplex()) return call.Return(ComplexLogGamma(call.ComplexNumber(0)));
    return call.Return(LogGamma(call.Number(0)));
}

// Erf(x)
Error Erf(Call& call) { return call.Return(::Erf(call.Number(0))); }

// Erfi(y)
Error Erfi(Call& call) { return call.Return(::Erfi(call.Number(0))); }

// Erff(x [, level])
Error Erff(Call& call) { return call.Return(::Erff(call.Number(0), call.Int(1))); }

// ZetaFn(s [, terms])
Error ZetaFn(Call& call) { return call.Return(::ZetaFn(call.ComplexNumber(0), call.Int(1))); }

// ModularF(tau [, name, v, n, options])
Error ModularF(Call& call) {
    return call.Return(
        ::ModularF(call.ComplexNumber(0), call.Text(1), call.Int(2), call.Int(3), call.Int(4)));
}

// ThetaFn(z [, tau, name, type, a, terms, digits])
Error ThetaFn(Call& call) {
    const Complex value = ::ThetaFn(call.ComplexNumber(0), call.ComplexNumber(1), call.Text(2),
                                    call.Int(3), call.Int(4), call.Int(5), call.Number(6));
    if (call.Given(0).IsComplex() || call.Given(1).IsComplex()) return call.Return(value);
    return call.Return(value.re);
}

constexpr Builtin kSpecialFunctionBuiltins[] = {
    {Command::Erf, Erf},
    {Command::Erff, Erff},
    {Command::Erfi, Erfi},
    {Command::GammaFn, GammaFn, Attribute::ComplexOverComplex},
    {Command::GammaLog, GammaLog, Attribute::ComplexOverComplex},
    {Command::ModularF, ModularF, Attribute::ComplexOverComplex},
    {Command::ThetaFn, ThetaFn, Attribute::ComplexOverComplex},
    {Command::ZetaFn, ZetaFn, Attribute::ComplexOverComplex},
};

}  // namespace

void RegisterSpecialFunctionBuiltins() { RegisterBuiltins(kSpecialFunctionBuiltins); }

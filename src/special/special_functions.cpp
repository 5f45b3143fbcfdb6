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
Error GammaFn(Invocation& invocation) {
    // The type of the parameter decides, not its value: a complex x with no imaginary part still
    // takes the complex route and gives a complex result.
    if (invocation.Given(0).IsComplex())
        return invocation.Return(ComplexGamma(invocation.ComplexNumber(0)));
    return invocation.Return(RealGamma(invocation.Number(0)));
}

// GammaLog(x)
Error GammaLog(Invocation& invocation) {
    // Chosen by type as in GammaFn.
    if (invocation.Given(0).IsComplex())
        return invocation.Return(ComplexLogGamma(invocation.ComplexNumber(0)));
    return invocation.Return(LogGamma(invocation.Number(0)));
}

// Erf(x)
Error Erf(Invocation& invocation) { return invocation.Return(::Erf(invocation.Number(0))); }

// Erfi(y)
Error Erfi(Invocation& invocation) { return invocation.Return(::Erfi(invocation.Number(0))); }

// Erff(x [, level])
Error Erff(Invocation& invocation) {
    // The leading :: is needed, as the plain name would find this built-in itself.
    return invocation.Return(::Erff(invocation.Number(0), invocation.Int(1)));
}

// ZetaFn(s [, terms])
Error ZetaFn(Invocation& invocation) {
    // s is read as complex even when it is real, so there is a single route for both.
    return invocation.Return(::ZetaFn(invocation.ComplexNumber(0), invocation.Int(1)));
}

// ModularF(tau [, name, v, n, options])
Error ModularF(Invocation& invocation) {
    return invocation.Return(::ModularF(invocation.ComplexNumber(0), invocation.Text(1),
                                        invocation.Int(2), invocation.Int(3), invocation.Int(4)));
}

// ThetaFn(z [, tau, name, type, a, terms, digits])
Error ThetaFn(Invocation& invocation) {
    const Complex value =
        ::ThetaFn(invocation.ComplexNumber(0), invocation.ComplexNumber(1), invocation.Text(2),
                  invocation.Int(3), invocation.Int(4), invocation.Int(5), invocation.Number(6));
    // The sum is always computed with complex numbers. Real z and tau get a real result back, and
    // its imaginary part is dropped; one complex parameter of the two is enough to keep it.
    if (invocation.Given(0).IsComplex() || invocation.Given(1).IsComplex())
        return invocation.Return(value);
    return invocation.Return(value.re);
}

// The attribute marks those that read a parameter with ComplexNumber. The three error functions
// read plain numbers and go without it. A new entry should follow the way its function reads its
// parameters.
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

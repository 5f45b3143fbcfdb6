// Powers, logarithms, trigonometry, and the functions that build complex numbers and take them
// apart. A real argument always gives a real result: sqrt(-1) is a NaN, sqrt(-1 + 0i) is i.

#include <cmath>
#include <limits>

#include "algorithms/functions/complex.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"

namespace {

// What the processor makes of an invalid operation; it prints as -1.#IND.
constexpr double kIndefinite = -std::numeric_limits<double>::quiet_NaN();

constexpr double kReciprocalOfZero = 1e150;

bool IsComplex(const Call& call, int k) { return call.Value(k).IsComplex(); }

template <double (*kOfReal)(double), Complex (*kOfComplex)(Complex)>
Error RealOrComplex(Call& call) {
    if (IsComplex(call, 0)) return call.Return(kOfComplex(call.ComplexNumber(0)));
    return call.Return(kOfReal(call.Number(0)));
}

template <typename T>
T Unchanged(T x) {
    return x;
}

template <typename T>
T Negated(T x) {
    return -x;
}

double RealReciprocal(double x) { return x == 0 ? kReciprocalOfZero : 1 / x; }
Complex ComplexReciprocal(Complex z) { return ComplexConj(z) / ComplexNorm(z); }
double RealSqrt(double x) { return x < 0 ? kIndefinite : std::sqrt(x); }

// Power(x, y)
Error Power(Call& call) {
    if (IsComplex(call, 0) || IsComplex(call, 1)) {
        return call.Return(ComplexPow(call.ComplexNumber(0), call.ComplexNumber(1)));
    }
    const double x = call.Number(0);
    const double y = call.Number(1);
    if (y == 2) return call.Return(x * x);
    return call.Return(y == -1 ? 1 / x : std::pow(x, y));
}

// log(x [, base])
Error Log(Call& call) {
    const double base = call.Number(1);
    const double divisor = base > 0 ? std::log(base) : 1;
    if (IsComplex(call, 0)) return call.Return(ComplexLog(call.ComplexNumber(0)) / divisor);
    return call.Return(std::log(call.Number(0)) / divisor);
}

// exp(x [, base])
Error Exp(Call& call) {
    if (!call.Has(1)) return RealOrComplex<std::exp, ComplexExp>(call);
    if (IsComplex(call, 0) || IsComplex(call, 1)) {
        return call.Return(ComplexPow(call.ComplexNumber(1), call.ComplexNumber(0)));
    }
    return call.Return(std::pow(call.Number(1), call.Number(0)));
}

// abs(x)
Error Abs(Call& call) {
    if (IsComplex(call, 0)) return call.Return(ComplexAbs(call.ComplexNumber(0)));
    MCVal magnitude = MCVal::FromReal(std::fabs(call.Number(0)));
    magnitude.ext = call.Value(0).ext;
    magnitude.ext.signAndExponent &= kR80ExponentMask;
    return call.Return(magnitude);
}

// atan2(y, x)
Error Atan2(Call& call) { return call.Return(std::atan2(call.Number(0), call.Number(1))); }

// Complex(real part, imaginary part)
Error MakeComplex(Call& call) { return call.Return(Complex{call.Number(0), call.Number(1)}); }

// ComplexRad(modulus, angle)
Error ComplexRad(Call& call) {
    const double angle = call.Number(1);
    return call.Return(call.Number(0) * Complex{std::cos(angle), std::sin(angle)});
}

// Imag(z)
Error Imag(Call& call) { return call.Return(call.ComplexNumber(0).im); }

// Arg(z)
Error Arg(Call& call) {
    const Complex z = call.ComplexNumber(0);
    return call.Return(std::atan2(z.im, z.re));
}

constexpr Builtin kElementaryBuiltins[] = {
    {Command::Power, Power},
    {Command::log, Log},
    {Command::exp, Exp},
    {Command::log10, RealOrComplex<std::log10, ComplexLog10>},
    {Command::sqrt, RealOrComplex<RealSqrt, ComplexSqrt>},
    {Command::Reciproc, RealOrComplex<RealReciprocal, ComplexReciprocal>},
    {Command::Negate, RealOrComplex<Negated, Negated>},
    {Command::Negative, RealOrComplex<Negated, Negated>},
    {Command::abs, Abs},

    {Command::sin, RealOrComplex<std::sin, ComplexSin>},
    {Command::cos, RealOrComplex<std::cos, ComplexCos>},
    {Command::tan, RealOrComplex<std::tan, ComplexTan>},
    {Command::cot, RealOrComplex<RealCot, ComplexCot>},
    {Command::asin, RealOrComplex<std::asin, ComplexAsin>},
    {Command::acos, RealOrComplex<std::acos, ComplexAcos>},
    {Command::atan, RealOrComplex<std::atan, ComplexAtan>},
    {Command::acot, RealOrComplex<RealAcot, ComplexAcot>},
    {Command::atan2, Atan2},

    {Command::sinh, RealOrComplex<std::sinh, ComplexSinh>},
    {Command::cosh, RealOrComplex<std::cosh, ComplexCosh>},
    {Command::tanh, RealOrComplex<std::tanh, ComplexTanh>},
    {Command::coth, RealOrComplex<RealCoth, ComplexCoth>},
    {Command::asinh, RealOrComplex<RealAsinh, ComplexAsinh>},
    {Command::acosh, RealOrComplex<RealAcosh, ComplexAcosh>},
    {Command::atanh, RealOrComplex<RealAtanh, ComplexAtanh>},
    {Command::acoth, RealOrComplex<RealAcoth, ComplexAcoth>},

    {Command::Complex, MakeComplex},
    {Command::ComplexRad, ComplexRad},
    {Command::Conj, RealOrComplex<Unchanged, ComplexConj>},
    {Command::Transp, RealOrComplex<Unchanged, Unchanged>},
    {Command::Imag, Imag},
    {Command::Arg, Arg},
};

}  // namespace

void RegisterElementaryBuiltins() { RegisterBuiltins(kElementaryBuiltins); }

// Powers, logarithms, trigonometry, and the functions that build complex numbers and take them
// apart. A real argument always gives a real result: sqrt(-1) is a NaN, sqrt(-1 + 0i) is i.
//
// The functions of one number have a kernel for whole arrays as well. Both call the routines
// below, so an array gives the numbers that its elements would give one by one.

#include <cmath>
#include <limits>
#include <optional>

#include "algorithms/functions/complex.h"
#include "base/arithmetic/r80_math.h"
#include "base/arithmetic/sines.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/operands/array_functions.h"
#include "interp/operands/extended.h"
#include "interp/operands/hn_operands.h"

namespace {

// What the processor makes of an invalid operation; it prints as -1.#IND.
constexpr double kIndefinite = -std::numeric_limits<double>::quiet_NaN();

constexpr double kReciprocalOfZero = 1e150;

bool IsComplex(const Invocation& invocation, int k) { return invocation.Given(k).IsComplex(); }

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

double PowerOf(double x, double y) {
    if (y == 2) return x * x;
    return y == -1 ? 1 / x : std::pow(x, y);
}

// exp(x, base)
double BaseToPower(double x, double base) { return std::pow(base, x); }
Complex BaseToPower(Complex x, Complex base) { return ComplexPow(base, x); }

double LogDivisor(double base) { return base > 0 ? std::log(base) : 1; }

// log(x, base): only the real part of a base counts.
double LogToBase(double x, double base) { return std::log(x) / LogDivisor(base); }
Complex LogToBase(Complex x, double base) { return ComplexLog(x) / LogDivisor(base); }

Complex Promoted(double x) { return {x}; }
Complex Promoted(Complex z) { return z; }

// The routines of a function of one number. Of an extended element, the function takes the double
// unless it has a form in 80 bits. A function may have a loop of its own over doubles, which must
// give what kOfReal gives for each of them.
template <double (*kOfReal)(double), Complex (*kOfComplex)(Complex),
          DoublesRoutine kOverDoubles = nullptr>
struct OfRealOrComplex {
    static R80 OfDouble(R80 x) { return kOfReal(static_cast<double>(x)); }

    static constexpr DoublesRoutine overDoubles = kOverDoubles;
    R80Routine ofExtended = OfDouble;

    double operator()(double x) const { return kOfReal(x); }
    Complex operator()(Complex z) const { return kOfComplex(z); }
    R80 operator()(R80 x) const { return ofExtended(x); }
};

// log10(x), sqrt(x), sin(x) and the rest of OfOneNumber's rows below, and Transp(x) of a number
template <double (*kOfReal)(double), Complex (*kOfComplex)(Complex)>
Error RealOrComplex(Invocation& invocation) {
    if (IsComplex(invocation, 0)) return invocation.Return(kOfComplex(invocation.ComplexNumber(0)));
    return invocation.Return(kOfReal(invocation.Number(0)));
}

template <double (*kOfReal)(double), Complex (*kOfComplex)(Complex),
          DoublesRoutine kOverDoubles = nullptr>
Error RealOrComplexOverArray(Invocation& invocation) {
    const int arrayParam = TakeElementArray(invocation);
    OfRealOrComplex<kOfReal, kOfComplex, kOverDoubles> routine;
    const R80Routine ofExtended = invocation.Has(1) ? nullptr : R80FormOf(invocation.command);
    if (ofExtended) routine.ofExtended = ofExtended;
    return MapOverElements(invocation, arrayParam, routine);
}

// Power(x, y) and exp(x, base): complex as soon as one of them is.
struct PowerRoutine {
    double operator()(double x, double y) const { return PowerOf(x, y); }
    template <typename X, typename Y>
    Complex operator()(X x, Y y) const {
        return ComplexPow(Promoted(x), Promoted(y));
    }
};

struct BaseToPowerRoutine {
    double operator()(double x, double base) const { return BaseToPower(x, base); }
    template <typename X, typename Y>
    Complex operator()(X x, Y base) const {
        return BaseToPower(Promoted(x), Promoted(base));
    }
};

struct LogToBaseRoutine {
    template <typename X, typename Y>
    auto operator()(X x, Y base) const {
        return LogToBase(x, RealPart(base));
    }
};

// f(x, y) with an array in the place of one of them; the other is the same for every element.
template <typename Function, typename Fixed, bool kIsArrayFirst>
struct WithFixed {
    Fixed fixed;

    template <typename Element>
    auto operator()(Element element) const {
        if constexpr (kIsArrayFirst)
            return Function{}(element, fixed);
        else
            return Function{}(fixed, element);
    }
};

template <typename Function, typename Fixed>
Error PairedOverArray(Invocation& invocation, int arrayParam, Fixed fixed) {
    if (arrayParam == 0) {
        return MapOverElements(invocation, arrayParam, WithFixed<Function, Fixed, true>{fixed});
    }
    return MapOverElements(invocation, arrayParam, WithFixed<Function, Fixed, false>{fixed});
}

template <typename Function>
Error PairedOverArray(Invocation& invocation) {
    const int arrayParam = TakeElementArray(invocation);
    const Value& other = invocation.Given(1 - arrayParam);
    if (other.IsComplex())
        return PairedOverArray<Function>(invocation, arrayParam, other.AsComplex());
    return PairedOverArray<Function>(invocation, arrayParam, other.re);
}

// Power(x, y)
Error Power(Invocation& invocation) {
    if (IsComplex(invocation, 0) || IsComplex(invocation, 1)) {
        return invocation.Return(
            ComplexPow(invocation.ComplexNumber(0), invocation.ComplexNumber(1)));
    }
    return invocation.Return(PowerOf(invocation.Number(0), invocation.Number(1)));
}

// log(x [, base])
Error Log(Invocation& invocation) {
    if (IsComplex(invocation, 0))
        return invocation.Return(LogToBase(invocation.ComplexNumber(0), invocation.Number(1)));
    return invocation.Return(LogToBase(invocation.Number(0), invocation.Number(1)));
}

// Without a base, the divisor is 1, which changes no bit of a logarithm.
Error LogOverArray(Invocation& invocation) {
    if (invocation.Has(1)) return PairedOverArray<LogToBaseRoutine>(invocation);
    return RealOrComplexOverArray<std::log, ComplexLog>(invocation);
}

// exp(x [, base])
Error Exp(Invocation& invocation) {
    if (!invocation.Has(1)) return RealOrComplex<std::exp, ComplexExp>(invocation);
    if (IsComplex(invocation, 0) || IsComplex(invocation, 1)) {
        return invocation.Return(
            BaseToPower(invocation.ComplexNumber(0), invocation.ComplexNumber(1)));
    }
    return invocation.Return(BaseToPower(invocation.Number(0), invocation.Number(1)));
}

Error ExpOverArray(Invocation& invocation) {
    if (invocation.Has(1)) return PairedOverArray<BaseToPowerRoutine>(invocation);
    return RealOrComplexOverArray<std::exp, ComplexExp>(invocation);
}

// abs(x)
Error Abs(Invocation& invocation) {
    if (IsComplex(invocation, 0)) return invocation.Return(ComplexAbs(invocation.ComplexNumber(0)));
    Value magnitude = Value::FromReal(std::fabs(invocation.Number(0)));
    magnitude.ext = invocation.Given(0).ext;
    magnitude.ext.signAndExponent &= kR80ExponentMask;
    return invocation.Return(magnitude);
}

// atan2(y, x)
Error Atan2(Invocation& invocation) {
    return invocation.Return(std::atan2(invocation.Number(0), invocation.Number(1)));
}

// Complex(real part, imaginary part)
Error MakeComplex(Invocation& invocation) {
    return invocation.Return(Complex{invocation.Number(0), invocation.Number(1)});
}

// ComplexRad(modulus, angle)
Error ComplexRad(Invocation& invocation) {
    const double angle = invocation.Number(1);
    return invocation.Return(invocation.Number(0) * Complex{std::cos(angle), std::sin(angle)});
}

// Imag(z)
Error Imag(Invocation& invocation) { return invocation.Return(invocation.ComplexNumber(0).im); }

// Arg(z)
Error Arg(Invocation& invocation) {
    const Complex z = invocation.ComplexNumber(0);
    return invocation.Return(std::atan2(z.im, z.re));
}

template <double (*kOfReal)(double), Complex (*kOfComplex)(Complex),
          DoublesRoutine kOverDoubles = nullptr>
constexpr ElementFunction OfOneNumber(Command command, Attributes attributes = {}) {
    return {command, RealOrComplex<kOfReal, kOfComplex>,
            RealOrComplexOverArray<kOfReal, kOfComplex, kOverDoubles>, attributes};
}

// Their values are complex for complex numbers, over arrays too.
constexpr Attributes kComplex = Attribute::ComplexOverComplex;
constexpr Attributes kPureComplex = kComplex | Attribute::Pure;

constexpr ElementFunction kElementFunctions[] = {
    {Command::Power, Power, PairedOverArray<PowerRoutine>,
     kPureComplex | Attribute::ComplexOverSecond},
    {Command::log, Log, LogOverArray, kPureComplex | Attribute::ComplexOverSecond},
    {Command::exp, Exp, ExpOverArray, kPureComplex | Attribute::ComplexOverSecond},
    OfOneNumber<std::log10, ComplexLog10>(Command::log10, kPureComplex),
    OfOneNumber<RealSqrt, ComplexSqrt>(Command::sqrt, kPureComplex),
    OfOneNumber<RealReciprocal, ComplexReciprocal>(Command::Reciproc, kComplex),
    OfOneNumber<Negated, Negated>(Command::Negate, kComplex),
    OfOneNumber<Negated, Negated>(Command::Negative, kComplex),
    OfOneNumber<Unchanged, ComplexConj>(Command::Conj, kComplex),

    OfOneNumber<Sine, ComplexSin, SinesOf>(Command::sin, kPureComplex),
    OfOneNumber<Cosine, ComplexCos, CosinesOf>(Command::cos, kPureComplex),
    OfOneNumber<Tangent, ComplexTan, TangentsOf>(Command::tan, kPureComplex),
    OfOneNumber<RealCot, ComplexCot>(Command::cot, kComplex),
    OfOneNumber<std::asin, ComplexAsin>(Command::asin, kPureComplex),
    OfOneNumber<std::acos, ComplexAcos>(Command::acos, kPureComplex),
    OfOneNumber<std::atan, ComplexAtan>(Command::atan, kPureComplex),
    OfOneNumber<RealAcot, ComplexAcot>(Command::acot, kComplex),

    OfOneNumber<std::sinh, ComplexSinh>(Command::sinh, kPureComplex),
    OfOneNumber<std::cosh, ComplexCosh>(Command::cosh, kPureComplex),
    OfOneNumber<std::tanh, ComplexTanh>(Command::tanh, kPureComplex),
    OfOneNumber<RealCoth, ComplexCoth>(Command::coth, kComplex),
    OfOneNumber<RealAsinh, ComplexAsinh>(Command::asinh, kComplex),
    OfOneNumber<RealAcosh, ComplexAcosh>(Command::acosh, kComplex),
    OfOneNumber<RealAtanh, ComplexAtanh>(Command::atanh, kComplex),
    OfOneNumber<RealAcoth, ComplexAcoth>(Command::acoth, kComplex),
};

// Power(x, y) and atan2(y, x) of extended numbers
std::optional<R80> ExtendedPower(R80 x, R80 y) { return R80Pow(x, y); }
std::optional<R80> ExtendedAtan2(R80 y, R80 x) { return R80Atan2(y, x); }

// log(x, base) of extended numbers; without a base above 0 the handler takes the call.
std::optional<R80> ExtendedLogToBase(R80 x, R80 base) {
    if (base > 0) return R80LogBase(x, base);
    return std::nullopt;
}

constexpr R80Form kR80Forms[] = {
    {Command::Power, nullptr, ExtendedPower},
    {Command::log, R80Ln, ExtendedLogToBase},
    {Command::exp, R80Exp},
    {Command::log10, R80Log10},
    {Command::sqrt, R80Sqrt},
    {Command::sin, R80Sin},
    {Command::cos, R80Cos},
    {Command::tan, R80Tan},
    {Command::asin, R80Asin},
    {Command::acos, R80Acos},
    {Command::atan, R80Atan},
    {Command::sinh, R80Sinh},
    {Command::cosh, R80Cosh},
    {Command::tanh, R80Tanh},
    {Command::coth, R80Coth},
    {Command::atan2, nullptr, ExtendedAtan2},
};

constexpr Builtin kElementaryBuiltins[] = {
    {Command::abs, Abs, Attribute::Pure},
    {Command::atan2, Atan2, Attribute::Pure},
    {Command::Complex, MakeComplex, kComplex},
    {Command::ComplexRad, ComplexRad, kComplex},
    {Command::Transp, RealOrComplex<Unchanged, Unchanged>, kComplex},
    {Command::Imag, Imag},
    {Command::Arg, Arg},
};

constexpr HnForm kHnForms[] = {
    {Command::Power, HnFunction::Power},       {Command::log, HnFunction::Log},
    {Command::exp, HnFunction::Exp},           {Command::log10, HnFunction::Log10},
    {Command::Reciproc, HnFunction::Reciproc}, {Command::Negate, HnFunction::Negate},
    {Command::Negative, HnFunction::Negate},   {Command::sqrt, HnFunction::Sqrt},
};

}  // namespace

void RegisterElementaryBuiltins() {
    RegisterBuiltins(kElementaryBuiltins);
    RegisterElementFunctions(kElementFunctions);
    RegisterR80Forms(kR80Forms);
    RegisterHnForms(kHnForms);
}

#include "algorithms/functions/complex.h"

#include <cmath>
#include <numbers>

namespace {

constexpr Complex kOne{1, 0};
constexpr Complex kHalf{0.5, 0};
constexpr Complex kTwo{2, 0};
constexpr Complex kMinusI{0, -1};
constexpr Complex kMinusHalfI{0, -0.5};

Complex Square(Complex z) { return {z.re * z.re - z.im * z.im, 2 * z.re * z.im}; }

}  // namespace

bool IsFinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

double ComplexAbs(Complex z) { return std::sqrt(ComplexNorm(z)); }

Complex ComplexExp(Complex z) {
    const double modulus = std::exp(z.re);
    return {modulus * std::cos(z.im), modulus * std::sin(z.im)};
}

Complex ComplexLog(Complex z) {
    const double norm = ComplexNorm(z);
    if (norm == 0) return {kLogOfZero, std::atan2(z.im, z.re)};
    const double logModulus = 0.5 * std::log(norm);
    if (z.im == 0) return {logModulus, z.re < 0 ? std::numbers::pi : 0};
    return {logModulus, std::atan2(z.im, z.re)};
}

Complex ComplexLog10(Complex z) { return ComplexLog(z) / std::numbers::ln10; }

Complex ComplexPow(Complex z, Complex w) {
    return w == kTwo ? Square(z) : ComplexExp(w * ComplexLog(z));
}

Complex ComplexPolarPow(Complex z, Complex w) {
    if (w == kTwo) return Square(z);
    if (w == kOne) return z;
    if (w == Complex{}) return kOne;
    const double norm = ComplexNorm(z);
    if (norm == 0 && w.re >= 0) return {};
    const Complex exponent = w * Complex{0.5 * std::log(norm), std::atan2(z.im, z.re)};
    return exponent.im == 0 ? Complex{std::exp(exponent.re)} : ComplexExp(exponent);
}

Complex ComplexSqrt(Complex z) { return ComplexPow(z, kHalf); }

Complex ComplexSin(Complex z) {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Complex ComplexCos(Complex z) {
    return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

Complex ComplexTan(Complex z) {
    return Complex{std::sin(2 * z.re), std::sinh(2 * z.im)} /
           (std::cos(2 * z.re) + std::cosh(2 * z.im));
}

Complex ComplexCot(Complex z) { return kOne / ComplexTan(z); }

Complex ComplexSinh(Complex z) {
    return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}

Complex ComplexCosh(Complex z) {
    return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}

Complex ComplexTanh(Complex z) {
    return Complex{std::sinh(2 * z.re), std::sin(2 * z.im)} /
           (std::cosh(2 * z.re) + std::cos(2 * z.im));
}

Complex ComplexCoth(Complex z) { return kOne / ComplexTanh(z); }

Complex ComplexAsin(Complex z) {
    return kMinusI * ComplexLog(kImaginaryUnit * z + ComplexSqrt(kOne - z * z));
}

Complex ComplexAcos(Complex z) { return kMinusI * ComplexAcosh(z); }

Complex ComplexAtan(Complex z) {
    return kMinusHalfI * ComplexLog((kOne + TimesI(z)) / (kOne - TimesI(z)));
}

Complex ComplexAcot(Complex z) { return ComplexAtan(kOne / z); }
Complex ComplexAsinh(Complex z) { return ComplexLog(z + ComplexSqrt(z * z + kOne)); }
Complex ComplexAcosh(Complex z) { return ComplexLog(z + ComplexSqrt(z * z - kOne)); }
Complex ComplexAtanh(Complex z) { return kHalf * ComplexLog((kOne + z) / (kOne - z)); }
Complex ComplexAcoth(Complex z) { return ComplexAtanh(kOne / z); }

Complex ComplexSelfTest() {
    // Volatile, or the compiler would do the work.
    const volatile double seed = 1.25;
    return ComplexSin(kHalf * (Complex{seed, 2} / Complex{3, seed}));
}

// The sum would cancel for a negative x.
double RealAsinh(double x) {
    return std::copysign(std::log(std::sqrt(x * x + 1) + std::fabs(x)), x);
}

double RealAcosh(double x) { return std::log(std::sqrt(x * x - 1) + x); }
double RealAtanh(double x) { return 0.5 * std::log((x + 1) / (1 - x)); }
double RealAcoth(double x) { return 0.5 * std::log((x + 1) / (x - 1)); }
double RealCot(double x) { return 1 / std::tan(x); }
double RealAcot(double x) { return std::atan(1 / x); }
double RealCoth(double x) { return 1 / std::tanh(x); }

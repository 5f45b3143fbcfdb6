// Complex numbers in double precision, and their elementary functions.
//
// The formulas are the textbook ones, without the special cases that std::complex has for
// infinities: macros see every rounding and every branch cut. Where a textbook form overflows,
// underflows or cancels (in the inverse functions, the tangents beside and far from the axes, and
// the square of the modulus in sqrt, abs and log), a stable form takes over, but only where the
// textbook value is off by more than a few units in the last place. Nothing here fails or keeps
// state; a pole gives an infinity or a NaN.
#pragma once

#include <limits>

// Also the layout of one element of a complex matrix.
struct Complex {
    double re = 0;
    double im = 0;

    friend constexpr bool operator==(Complex, Complex) = default;
};

constexpr Complex kImaginaryUnit{0, 1};
constexpr Complex kComplexNaN{std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::quiet_NaN()};

constexpr Complex operator-(Complex z) { return {-z.re, -z.im}; }
constexpr Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
constexpr Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

constexpr Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

// The square of the modulus.
constexpr double ComplexNorm(Complex z) { return z.re * z.re + z.im * z.im; }

constexpr Complex operator/(Complex a, Complex b) {
    const double norm = ComplexNorm(b);
    return {(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
}

// A real operand touches only the parts that it has to.
constexpr Complex operator+(Complex a, double b) { return {a.re + b, a.im}; }
constexpr Complex operator+(double a, Complex b) { return {a + b.re, b.im}; }
constexpr Complex operator-(Complex a, double b) { return {a.re - b, a.im}; }
constexpr Complex operator-(double a, Complex b) { return Complex{a} - b; }
constexpr Complex operator*(Complex a, double b) { return {a.re * b, a.im * b}; }
constexpr Complex operator*(double a, Complex b) { return b * a; }
constexpr Complex operator/(Complex a, double b) { return {a.re / b, a.im / b}; }
constexpr Complex operator/(double a, Complex b) { return Complex{a} / b; }

constexpr Complex& operator+=(Complex& a, Complex b) { return a = a + b; }
constexpr Complex& operator-=(Complex& a, Complex b) { return a = a - b; }
constexpr Complex& operator*=(Complex& a, Complex b) { return a = a * b; }
constexpr Complex& operator/=(Complex& a, Complex b) { return a = a / b; }

constexpr Complex ComplexConj(Complex z) { return {z.re, -z.im}; }
constexpr Complex TimesI(Complex z) { return {-z.im, z.re}; }

bool IsFinite(Complex z);
double ComplexAbs(Complex z);
Complex ComplexExp(Complex z);

// Stands in for minus infinity as the logarithm of 0, so that a power of 0 comes out as 0 and not
// as a NaN.
constexpr double kLogOfZero = -1e300;

// A negative real number has the angle +pi, whatever the sign of its zero imaginary part.
Complex ComplexLog(Complex z);
Complex ComplexLog10(Complex z);

// The power operator of the language: exp(w log z), with an exact square.
Complex ComplexPow(Complex z, Complex w);
// The power of the special functions: exact for the exponents 0, 1 and 2, and the sign of a zero
// imaginary part chooses the side of the cut.
Complex ComplexPolarPow(Complex z, Complex w);
Complex ComplexSqrt(Complex z);

Complex ComplexSin(Complex z);
Complex ComplexCos(Complex z);
Complex ComplexTan(Complex z);
Complex ComplexCot(Complex z);
Complex ComplexSinh(Complex z);
Complex ComplexCosh(Complex z);
Complex ComplexTanh(Complex z);
Complex ComplexCoth(Complex z);

// ComplexAcos and ComplexAcosh go through the root of z^2 - 1, so in parts of the plane they give
// the negative of the principal value.
Complex ComplexAsin(Complex z);
Complex ComplexAcos(Complex z);
Complex ComplexAtan(Complex z);
Complex ComplexAcot(Complex z);
Complex ComplexAsinh(Complex z);
Complex ComplexAcosh(Complex z);
Complex ComplexAtanh(Complex z);
Complex ComplexAcoth(Complex z);

// A fixed computation for ParProcTest to time.
Complex ComplexSelfTest();

// The real counterparts that the language does not take from the C library.
double RealAsinh(double x);
double RealAcosh(double x);
double RealAtanh(double x);
double RealAcoth(double x);
double RealCot(double x);
double RealAcot(double x);
double RealCoth(double x);

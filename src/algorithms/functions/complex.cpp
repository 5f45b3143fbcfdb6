#include "algorithms/functions/complex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace {

using std::numbers::ln2;
using std::numbers::pi;

constexpr Complex kOne{1, 0};
constexpr Complex kHalf{0.5, 0};
constexpr Complex kTwo{2, 0};
constexpr Complex kMinusI{0, -1};
constexpr Complex kMinusHalfI{0, -0.5};

// Above this the square of a number overflows.
constexpr double kLargestRoot = 1.3407807929942596e154;

// The textbook forms of the inverse functions lose digits in some ranges, and there a stable form
// is computed as well. Where the textbook value is still this close to it, the textbook value
// stands, so that no result that was right changes in its last bits.
constexpr double kKeptUlps = 4;

// The stable forms of sqrt, abs and log far out, of the small inverse sines, of the tangents beside
// the axes and of acosh near 1 are themselves up to 2 units off, so there a textbook value within
// kKeptUlps of the true one can lie this far from them.
constexpr double kKeptBesideStableUlps = kKeptUlps + 2;

// Beyond this modulus the inverse sine and its kin cancel on one side of the plane.
constexpr double kCancellingNorm = 2;

// Below this argument of log1p, the inverse tangents lose their logarithmic part to cancellation.
constexpr double kCancellingLogArgument = 0.5;

// From this real part on, 1 + x and 1 - x lose the 1, and the angle of the inverse tangents its
// sign.
constexpr double kLostOne = 0x1p52;

// Below this, 2y / |1 - w|^2 can underflow, and the angle of the inverse tangents its sign.
constexpr double kTinyImaginaryPart = 1e-290;

// Below this magnitude the real inverse hyperbolic sine and tangent lose digits to 1 + x.
constexpr double kSmallInverse = 0.5;

// Beyond this magnitude the real inverse cotangent loses digits to (x + 1) / (x - 1).
constexpr double kLargeAcoth = 2;

// Below this the real inverse hyperbolic cosine loses digits to x^2 - 1.
constexpr double kNearOneAcosh = 2;

// Below this modulus the inverse sine keeps its small parts only as the series z + z^3 / 6 + ...
constexpr double kSmallInverseSine = 0.1;

// The coefficients of z^3, z^5, ... in that series, (2k)! / (4^k k!^2 (2k + 1)). Those up to z^19
// leave out less than a tenth of a unit in the last place below kSmallInverseSine.
constexpr double kInverseSineSeries[] = {
    1.0 / 6,       3.0 / 40,      5.0 / 112,       35.0 / 1152,       63.0 / 2816,
    231.0 / 13312, 143.0 / 10240, 6435.0 / 557056, 12155.0 / 1245184,
};

// Below this the denominator of the tangent, cos 2x + cosh 2y, has cancelled.
constexpr double kCancelledTangentDenominator = 0.5;

double Ulp(double x) {
    const double magnitude = std::fabs(x);
    return std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

bool IsClose(double textbook, double stable, double ulps) {
    return std::fabs(textbook - stable) <= ulps * Ulp(stable);
}

double Kept(double textbook, double stable, double ulps = kKeptUlps) {
    return IsClose(textbook, stable, ulps) || !std::isfinite(stable) ? textbook : stable;
}

Complex Kept(Complex textbook, Complex stable, double ulps = kKeptUlps) {
    const bool close =
        IsClose(textbook.re, stable.re, ulps) && IsClose(textbook.im, stable.im, ulps);
    return close || !IsFinite(stable) ? textbook : stable;
}

Complex Square(Complex z) { return {z.re * z.re - z.im * z.im, 2 * z.re * z.im}; }

// The sum of the two squares leaves the normal numbers, and with them its digits.
bool NormOutOfRange(double norm) {
    return !(norm >= std::numeric_limits<double>::min() &&
             norm <= std::numeric_limits<double>::max());
}

double LargerPart(Complex z) { return std::max(std::fabs(z.re), std::fabs(z.im)); }

// |z| with the parts scaled by a power of two, so that no square overflows or underflows.
double ScaledAbs(Complex z) {
    const double larger = LargerPart(z);
    if (larger == 0 || !std::isfinite(larger)) return std::sqrt(ComplexNorm(z));
    const int exponent = std::ilogb(larger);
    const Complex scaled{std::scalbn(z.re, -exponent), std::scalbn(z.im, -exponent)};
    return std::scalbn(std::sqrt(ComplexNorm(scaled)), exponent);
}

// The angle of the logarithm: a negative real number has +pi whatever the sign of its zero.
double LogAngle(Complex z) {
    if (z.im == 0) return z.re < 0 ? pi : 0;
    return std::atan2(z.im, z.re);
}

// log z from the square of the modulus, which can leave the doubles.
Complex TextbookLog(Complex z) {
    const double norm = ComplexNorm(z);
    if (norm == 0) return {kLogOfZero, std::atan2(z.im, z.re)};
    return {0.5 * std::log(norm), LogAngle(z)};
}

// log z, with the modulus scaled so that no square overflows.
Complex ScaledLog(Complex z) {
    const double larger = LargerPart(z);
    const double ratio = std::min(std::fabs(z.re), std::fabs(z.im)) / larger;
    return {std::log(larger) + 0.5 * std::log1p(ratio * ratio), LogAngle(z)};
}

// log 2z for a z too large for the textbook forms, which come to that beyond 1e77.
Complex LogOfTwice(Complex z) { return ScaledLog(z) + ln2; }

// log 2x where x^2 would overflow.
double LogOfTwice(double x) { return std::log(x) + ln2; }

// log(1 / u), which is -log u, but a negative real u keeps the angle +pi.
Complex LogOfReciprocal(Complex u, Complex logOfU) {
    return {-logOfU.re, u.im == 0 ? logOfU.im : -logOfU.im};
}

// Finite, but too large for the sum of two squares.
bool IsFar(Complex z) {
    return IsFinite(z) && std::max(std::fabs(z.re), std::fabs(z.im)) > kLargestRoot / 2;
}

// 1 / z, scaled where the square of the modulus leaves the range of normal numbers.
Complex Reciprocal(Complex z) {
    const Complex textbook = kOne / z;
    const double norm = ComplexNorm(z);
    const bool inRange = norm >= std::numeric_limits<double>::min() && std::isfinite(norm);
    if (inRange || !IsFinite(z) || z == Complex{}) return textbook;
    const double larger = std::max(std::fabs(z.re), std::fabs(z.im));
    const Complex scaled = z / larger;
    const Complex stable = ComplexConj(scaled) / ComplexNorm(scaled) / larger;
    // Beyond the doubles an infinite part is right, where the textbook has NaNs.
    const bool overflows = !IsFinite(stable) && !std::isnan(stable.re) && !std::isnan(stable.im);
    return overflows ? stable : Kept(textbook, stable);
}

// The logarithmic part of the inverse tangents, the real part of log((1 + w) / (1 - w)), is
// log1p(4x / ((1 - x)^2 + y^2)) / 2. The textbook quotient loses it where that argument is small.
double TangentRatioLogModulus(Complex w) {
    if (w.re == 0) return 0;
    if (IsFar(w)) {
        const double larger = std::max(std::fabs(w.re), std::fabs(w.im));
        const Complex scaled = w / larger;
        return 2 * (scaled.re / larger) / ComplexNorm(scaled);
    }
    const double oneMinus = 1 - w.re;
    return 0.5 * std::log1p(4 * w.re / (oneMinus * oneMinus + w.im * w.im));
}

// The angle of (1 + w) / (1 - w), which is the angle of 1 - |w|^2 + 2iy.
double TangentRatioAngle(Complex w) {
    if (IsFar(w)) return w.im == 0 ? pi : std::copysign(pi, w.im);
    return LogAngle({(1 - w.re) * (1 + w.re) - w.im * w.im, 2 * w.im});
}

bool CanLoseTangentRatioLogModulus(Complex w) {
    if (IsFar(w)) return true;
    const double oneMinus = 1 - w.re;
    return std::fabs(4 * w.re / (oneMinus * oneMinus + w.im * w.im)) < kCancellingLogArgument;
}

bool CanLoseTangentRatioAngle(Complex w) {
    return IsFar(w) || std::fabs(w.re) >= kLostOne || std::fabs(w.im) < kTinyImaginaryPart;
}

// log((1 + w) / (1 - w)), twice the inverse hyperbolic tangent.
Complex LogOfTangentRatio(Complex w) {
    const Complex textbook = ComplexLog((kOne + w) / (kOne - w));
    if (!IsFinite(w)) return textbook;
    const bool modulus = CanLoseTangentRatioLogModulus(w);
    const bool angle = CanLoseTangentRatioAngle(w);
    if (!modulus && !angle) return textbook;
    return Kept(textbook, {modulus ? TangentRatioLogModulus(w) : textbook.re,
                           angle ? TangentRatioAngle(w) : textbook.im});
}

// tan z for an imaginary part so large that cosh 2y overflows: the real part is
// 4 sin x cos x e^-2|y|, the imaginary part is the sign of y.
Complex TanFarFromTheRealAxis(Complex z) {
    const double decay = std::exp(-std::fabs(z.im));
    return {2 * std::sin(2 * z.re) * decay * decay, std::copysign(1.0, z.im)};
}

// tan z near the real axis, where cos 2x + cosh 2y is nearly 0: it is 2 (cos^2 x + sinh^2 y), and
// the numerator 2 (sin x cos x + i sinh y cosh y), without the cancellation.
Complex TanNearTheRealAxis(Complex z) {
    const double cosine = std::cos(z.re);
    const double sine = std::sinh(z.im);
    const double denominator = cosine * cosine + sine * sine;
    return {std::sin(z.re) * cosine / denominator, sine * std::cosh(z.im) / denominator};
}

// The tangent from cos 2x + cosh 2y, as the textbook has it, or where that cancels or 2x
// overflows, from the stable form.
Complex TangentOfDenominator(Complex z, double denominator) {
    const Complex textbook = Complex{std::sin(2 * z.re), std::sinh(2 * z.im)} / denominator;
    const bool cancels = denominator < kCancelledTangentDenominator || !std::isfinite(2 * z.re);
    if (!cancels || !IsFinite(z)) return textbook;
    return Kept(textbook, TanNearTheRealAxis(z), kKeptBesideStableUlps);
}

// asin z for a small z, from its series. Each part of a power of z carries the factor of that part
// of z, so a tiny part keeps its digits.
Complex SmallAsin(Complex z) {
    const Complex square = z * z;
    Complex sum;
    for (auto k = std::size(kInverseSineSeries); k-- > 0;)
        sum = square * sum + kInverseSineSeries[k];
    return z + z * square * sum;
}

// sqrt z by the half-angle formulas: sqrt((|x| + |z|) / 2) is one part, y / 2 over it the other.
// Only the first is scaled, by an even power of two, so that the quotient cannot lose digits to a
// subnormal. A negative real number has the root +i sqrt |x|, whatever the sign of its zero, as the
// logarithm says.
Complex ScaledSqrt(Complex z) {
    const int exponent = std::ilogb(LargerPart(z)) & ~1;
    const Complex scaled{std::scalbn(z.re, -exponent), std::scalbn(z.im, -exponent)};
    const double half =
        std::scalbn(std::sqrt((std::fabs(scaled.re) + ScaledAbs(scaled)) / 2), exponent / 2);
    const double other = z.im / (2 * half);
    if (z.re >= 0) return {half, other};
    return {std::fabs(other), z.im < 0 ? -half : half};
}

}  // namespace

bool IsFinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

double ComplexAbs(Complex z) {
    const double norm = ComplexNorm(z);
    if (!NormOutOfRange(norm) || !IsFinite(z)) return std::sqrt(norm);
    // A square that underflows to 0 is no measure of closeness.
    if (norm == 0) return ScaledAbs(z);
    return Kept(std::sqrt(norm), ScaledAbs(z), kKeptBesideStableUlps);
}

Complex ComplexExp(Complex z) {
    const double modulus = std::exp(z.re);
    return {modulus * std::cos(z.im), modulus * std::sin(z.im)};
}

Complex ComplexLog(Complex z) {
    const Complex textbook = TextbookLog(z);
    if (!NormOutOfRange(ComplexNorm(z)) || !IsFinite(z) || z == Complex{}) return textbook;
    return Kept(textbook, {ScaledLog(z).re, textbook.im}, kKeptBesideStableUlps);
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

Complex ComplexSqrt(Complex z) {
    if (!NormOutOfRange(ComplexNorm(z)) || !IsFinite(z) || z == Complex{})
        return ComplexPow(z, kHalf);
    return Kept(ComplexExp(kHalf * TextbookLog(z)), ScaledSqrt(z), kKeptBesideStableUlps);
}

Complex ComplexSin(Complex z) {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Complex ComplexCos(Complex z) {
    return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

Complex ComplexTan(Complex z) {
    const double denominator = std::cos(2 * z.re) + std::cosh(2 * z.im);
    if (std::isinf(denominator) && std::isfinite(z.im)) return TanFarFromTheRealAxis(z);
    return TangentOfDenominator(z, denominator);
}

Complex ComplexCot(Complex z) { return Reciprocal(ComplexTan(z)); }

Complex ComplexSinh(Complex z) {
    return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)};
}

Complex ComplexCosh(Complex z) {
    return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)};
}

// tanh z is -i tan iz.
Complex ComplexTanh(Complex z) {
    const double denominator = std::cosh(2 * z.re) + std::cos(2 * z.im);
    const auto fromTangent = [](Complex tan) { return Complex{tan.im, -tan.re}; };
    if (std::isinf(denominator) && std::isfinite(z.re))
        return fromTangent(TanFarFromTheRealAxis(TimesI(z)));
    const Complex textbook = Complex{std::sinh(2 * z.re), std::sin(2 * z.im)} / denominator;
    const bool cancels = denominator < kCancelledTangentDenominator || !std::isfinite(2 * z.im);
    if (!cancels || !IsFinite(z)) return textbook;
    return Kept(textbook, fromTangent(TanNearTheRealAxis(TimesI(z))), kKeptBesideStableUlps);
}

Complex ComplexCoth(Complex z) { return Reciprocal(ComplexTanh(z)); }

// The sum iz + sqrt(1 - z^2) cancels in the upper half plane and on the negative cut, where
// asin z is taken as -asin(-z). Far out the sum is 2iz.
Complex ComplexAsin(Complex z) {
    const Complex asin = kMinusI * ComplexLog(kImaginaryUnit * z + ComplexSqrt(kOne - z * z));
    if (ComplexNorm(z) < kSmallInverseSine * kSmallInverseSine)
        return Kept(asin, SmallAsin(z), kKeptBesideStableUlps);
    const bool cancels = z.im > 0 || (z.im == 0 && z.re < -1);
    if (cancels && ComplexNorm(z) > kCancellingNorm) return Kept(asin, -ComplexAsin(-z));
    if (IsFinite(asin) || !IsFinite(z)) return asin;
    return kMinusI * LogOfTwice(TimesI(z));
}

Complex ComplexAcos(Complex z) { return kMinusI * ComplexAcosh(z); }

Complex ComplexAtan(Complex z) { return kMinusHalfI * LogOfTangentRatio(TimesI(z)); }

// At 0, the limit along the real axis from the side of the sign of the zero.
Complex ComplexAcot(Complex z) {
    if (z == Complex{}) return {std::copysign(pi / 2, z.re)};
    return ComplexAtan(Reciprocal(z));
}

// The sum z + sqrt(z^2 + 1) cancels in the left half plane and on the lower cut, where asinh z
// is taken as -asinh(-z). Far out the sum is 2z.
Complex ComplexAsinh(Complex z) {
    const Complex asinh = ComplexLog(z + ComplexSqrt(z * z + kOne));
    // asinh z is -i asin iz.
    if (ComplexNorm(z) < kSmallInverseSine * kSmallInverseSine)
        return Kept(asinh, kMinusI * SmallAsin(TimesI(z)), kKeptBesideStableUlps);
    const bool cancels = z.re < 0 || (z.re == 0 && z.im < -1);
    if (cancels && ComplexNorm(z) > kCancellingNorm) return Kept(asinh, -ComplexAsinh(-z));
    if (IsFinite(asinh) || !IsFinite(z)) return asinh;
    return LogOfTwice(z);
}

// The sum z + sqrt(z^2 - 1) cancels in the left half plane and below 0 on the imaginary axis, where
// it is taken as the reciprocal of z - sqrt(z^2 - 1). Far out that is 2z.
Complex ComplexAcosh(Complex z) {
    const Complex root = ComplexSqrt(z * z - kOne);
    const Complex acosh = ComplexLog(z + root);
    const bool cancels = z.re < 0 || (z.re == 0 && z.im < 0);
    if (cancels && ComplexNorm(z) > kCancellingNorm) {
        const Complex difference = z - root;
        const Complex log = ComplexLog(difference);
        if (IsFinite(log)) return Kept(acosh, LogOfReciprocal(difference, log));
        return LogOfReciprocal(z, LogOfTwice(z));
    }
    if (IsFinite(acosh) || !IsFinite(z)) return acosh;
    return LogOfTwice(z);
}

Complex ComplexAtanh(Complex z) { return kHalf * LogOfTangentRatio(z); }

// At 0, the value of the real axis on either side: a negative tangent ratio has the angle +pi.
Complex ComplexAcoth(Complex z) {
    if (z == Complex{}) return {0, pi / 2};
    return ComplexAtanh(Reciprocal(z));
}

Complex ComplexSelfTest() {
    // Volatile, or the compiler would do the work.
    const volatile double seed = 1.25;
    return ComplexSin(kHalf * (Complex{seed, 2} / Complex{3, seed}));
}

// The sum would cancel for a negative x. Near 0 the logarithm of 1 + |x| + ... is taken as log1p of
// what follows the 1.
double RealAsinh(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude > kLargestRoot) return std::copysign(LogOfTwice(magnitude), x);
    const double square = x * x;
    const double textbook = std::copysign(std::log(std::sqrt(square + 1) + magnitude), x);
    if (magnitude >= kSmallInverse) return textbook;
    return Kept(textbook,
                std::copysign(std::log1p(magnitude + square / (1 + std::sqrt(1 + square))), x));
}

// Near 1, x^2 - 1 is (x - 1)(x + 1), and x - 1 is exact, so the logarithm is taken as log1p of
// t + sqrt(2t + t^2) with t = x - 1.
double RealAcosh(double x) {
    if (x > kLargestRoot) return LogOfTwice(x);
    const double textbook = std::log(std::sqrt(x * x - 1) + x);
    if (!(x < kNearOneAcosh)) return textbook;
    const double t = x - 1;
    return Kept(textbook, std::log1p(t + std::sqrt(t * (2 + t))), kKeptBesideStableUlps);
}

// (x + 1) / (1 - x) is 1 + 2x / (1 - x).
double RealAtanh(double x) {
    const double textbook = 0.5 * std::log((x + 1) / (1 - x));
    if (std::fabs(x) >= kSmallInverse) return textbook;
    return Kept(textbook, 0.5 * std::log1p(2 * x + 2 * x * x / (1 - x)));
}

// (x + 1) / (x - 1) is 1 + 2 / (x - 1).
double RealAcoth(double x) {
    const double textbook = 0.5 * std::log((x + 1) / (x - 1));
    if (!(std::fabs(x) > kLargeAcoth)) return textbook;
    return Kept(textbook, 0.5 * std::log1p(2 / (x - 1)));
}
double RealCot(double x) { return 1 / std::tan(x); }
double RealAcot(double x) { return std::atan(1 / x); }
double RealCoth(double x) { return 1 / std::tanh(x); }

#include "algorithms/functions/q_series.h"

#include <cstdlib>

#include "algorithms/functions/series.h"

namespace {

// By repeated squaring, which is exact as long as the result fits the mantissa.
double IntegerPower(double base, int32_t exponent) {
    double power = 1;
    for (int64_t rest = std::abs(int64_t{exponent}); rest > 0; rest /= 2, base *= base) {
        if (rest % 2) power *= base;
    }
    return exponent < 0 ? 1 / power : power;
}

}  // namespace

double DivisorSigma(int32_t k, int32_t n) {
    double sum = 0;
    for (int32_t divisor = 1; divisor <= n / divisor; ++divisor) {
        if (n % divisor != 0) continue;
        sum += IntegerPower(divisor, k);
        if (divisor < n / divisor) sum += IntegerPower(n / divisor, k);
    }
    return sum;
}

Complex QPochhammer(Complex a, Complex q, int32_t n) {
    // Macros write a huge n for the infinite product, so stop once the result is settled.
    constexpr double kNegligibleNorm = 1e-80;
    const bool converges = ComplexNorm(q) < 1;
    Complex product{1};
    for (int32_t i = 0; i < n && IsFinite(product) && product != Complex{}; ++i) {
        const Complex term = a * RealPower(q, i);
        product *= 1 - term;
        if (converges && ComplexNorm(term) < kNegligibleNorm) break;
    }
    return product;
}

#include "algorithms/functions/erf.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "algorithms/functions/gamma.h"

namespace {

double FastErf(double x) { return 1 - Erfc(x); }

// Winitzki's approximation.
double ErfInvApprox(double y) {
    constexpr double kShape = 0.147;
    constexpr double kTwoOverPiShape = 4.330746750799873;
    if (y == 0) return 0;
    const double logarithm = std::log(1 - y * y);
    const double b = logarithm / 2 + kTwoOverPiShape;
    return std::copysign(std::sqrt(std::sqrt(b * b - logarithm / kShape) - b), y);
}

}  // namespace

double Erf(double x) {
    // Where x^2 is no longer a normal number, the first term of the series is all there is.
    constexpr double kSlope = 2 * std::numbers::inv_sqrtpi;
    if (x != 0 && x * x < std::numeric_limits<double>::min()) return kSlope * x;
    const double magnitude = IncGammaP(0.5, x * x);
    return x < 0 ? -magnitude : magnitude;
}

double Erfc(double x) {
    // From the ninth power of t down to the first.
    constexpr double kFit[] = {0.17087277,  -0.82215223, 1.48851587, -1.13520398, 0.27886807,
                               -0.18628806, 0.09678418,  0.37409196, 1.00002368};
    constexpr double kFitConstant = -1.26551223;
    const double t = 1 / (1 + 0.5 * std::fabs(x));
    double polynomial = 0;
    for (const double coefficient : kFit) polynomial = t * (coefficient + polynomial);
    const double tail = t * std::exp(-x * x + kFitConstant + polynomial);
    return x >= 0 ? tail : 2 - tail;
}

double ErfInvSteps(double y, int level) {
    struct Corrections {
        int fast;
        int accurate;
    };
    constexpr Corrections kLevels[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    constexpr int kTopLevel = std::size(kLevels);
    const auto [fast, accurate] = kLevels[(level < 1 ? kTopLevel : std::min(level, kTopLevel)) - 1];

    // Each correction aims the approximation beside y by as much as it missed.
    double target = y;
    double x = ErfInvApprox(target);
    for (int i = 0; i < fast + accurate; ++i) {
        target -= (i < fast ? FastErf(x) : Erf(x)) - y;
        x = ErfInvApprox(target);
    }
    return x;
}

double Erfi(double y) {
    constexpr int kLevel = 4;
    return ErfInvSteps(y, kLevel);
}

double Erff(double x, int mode) {
    constexpr int kLevelMask = 15;
    return mode & kLevelMask ? ErfInvSteps(x, mode & kLevelMask) : FastErf(x);
}

#include "viewer/axis.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// Values closer than this, relative to their size, leave no digits for telling ticks apart.
constexpr double kFlatness = 1e-14;
constexpr double kSmallestSpan = 1e-300;
constexpr double kFlatMargin = 0.1;
constexpr int kMinDigits = 7;  // keeps a million from being written with an exponent

double RoundStep(double atLeast) {
    const double power = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (const double factor : {1, 2, 5}) {
        if (factor * power >= atLeast) return factor * power;
    }
    return 10 * power;
}

std::string Label(double value, int digits) {
    char text[32];
    return {text,
            std::to_chars(text, std::end(text), value, std::chars_format::general, digits).ptr};
}

}  // namespace

Axis::Axis(Extent extent, bool logarithmic) : logarithmic_(logarithmic) {
    if (extent.low > extent.high) return;
    const double size = std::max(std::abs(extent.low), std::abs(extent.high));
    const bool flat = extent.high - extent.low <= std::max(size * kFlatness, kSmallestSpan);
    const double margin = !flat ? 0 : size > kSmallestSpan ? size * kFlatMargin : 1;
    low_ = std::max(extent.low - margin, -DBL_MAX);
    high_ = std::min(extent.high + margin, DBL_MAX);
}

std::vector<Tick> Axis::Ticks(int intervals) const {
    const double step = RoundStep(HalfSpan() / std::max(intervals, 3) * 2);
    if (!std::isfinite(step)) return {};
    const double size = std::max(std::abs(low_), std::abs(high_));
    const int digits = std::max(static_cast<int>(std::log10(size / step)) + 2, kMinDigits);
    constexpr double kRoundingSlack = 1e-9;  // a tick at the very end of the axis belongs on it

    std::vector<Tick> ticks;
    const auto first = static_cast<int64_t>(std::ceil(low_ / step - kRoundingSlack));
    for (int64_t multiple = first; multiple <= high_ / step + kRoundingSlack; ++multiple) {
        const double value = multiple * step;
        ticks.push_back({value, (logarithmic_ ? "10^" : "") + Label(value, digits)});
    }
    return ticks;
}

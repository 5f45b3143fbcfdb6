#include "base/numbers/convert.h"

#include <cmath>
#include <type_traits>

namespace {

template <typename T>
Rounded<T> RoundChecked(double x, UnsignedRange range) {
    using Limits = std::numeric_limits<T>;
    constexpr double kSignedEnd = -static_cast<double>(Limits::min());

    const double rounded = std::trunc(AddHalfAway(x));
    if (!(rounded >= -kSignedEnd)) return {Limits::min(), Fit::TooSmall};
    if (rounded < kSignedEnd) return {static_cast<T>(rounded), Fit::Signed};
    if (range == UnsignedRange::Accept && rounded < 2 * kSignedEnd) {
        return {static_cast<T>(static_cast<std::make_unsigned_t<T>>(rounded)), Fit::Unsigned};
    }
    return {Limits::max(), Fit::TooLarge};
}

}  // namespace

int64_t RoundWrap64(double x) {
    if (std::fabs(x) < kTwoPow63) return RoundToInt64(x);
    const uint64_t magnitude = TruncToUInt64(std::fmod(std::fabs(x), kTwoPow64));
    return static_cast<int64_t>(x < 0 ? -magnitude : magnitude);
}

Rounded<int32_t> RoundToInt32Checked(double x, UnsignedRange range) {
    return RoundChecked<int32_t>(x, range);
}

Rounded<int64_t> RoundToInt64Checked(double x, UnsignedRange range) {
    return RoundChecked<int64_t>(x, range);
}

double RoundToMultiple(double x, double step) {
    if (step <= 0) step = 1;
    const double steps = x / step;
    if (!(std::fabs(steps) < kTwoPow63)) return x;
    return static_cast<double>(RoundToInt64(steps)) * step;
}

double RoundHalfEven(double x) {
    if (!(std::fabs(x) < kTwoPow52)) return x;
    int64_t whole = TruncToInt64(x);
    const double rest = std::fabs(x - static_cast<double>(whole));
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) whole += x < 0 ? -1 : 1;
    return static_cast<double>(whole);
}

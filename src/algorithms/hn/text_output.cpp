/*
 * Turns an Hn number into hexadecimal or decimal text. Special and huge numbers leave early as
 * fixed words. The decimal path may then drop limbs, refuses a text that would be too long, and
 * picks a form by the sign of the exponent: plain digits, scientific or a fraction. The last two
 * forms share one scheme: digits are generated as an integer times a power of ten, cut by
 * rounding, and only then given a point. The split size in g_HnTuning also decides how many digits
 * of a fraction appear.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/natural/digits.h"
#include "algorithms/hn/text.h"
#include "algorithms/hn/tuning.h"

namespace {

constexpr int32_t kShownAsInfinite = 0x20000000;
constexpr std::string_view kEllipsis = "...";

// Limits of the decimal conversion. The long ones apply where the splitting is switched off.
constexpr int32_t kManyLimbs = 11000;
constexpr int64_t kMaxUnsplitText = 1100000;
constexpr int32_t kSplitWithoutDigitLimit = 10000000;
constexpr size_t kMaxDisplayText = 32759;

constexpr int64_t kExtraDigits = 2;  // Generated beyond the unit of the lowest limb.
constexpr int64_t kMinFractionDigits = 8;
constexpr int64_t kMaxDigitsWithoutGuard = 5;

// A finite number whose exponent reaches kShownAsInfinite is written as infinite too.
std::optional<std::string> SpecialText(const HnNumber& x) {
    if (x.IsNaN()) return "!NAN";
    if (x.IsInfinite() && x.negative) return "-!INF";
    if (x.exponent >= kShownAsInfinite) return "!INF";
    return std::nullopt;
}

// The dots count towards the length: 8 turns "1234567890" into "12345...". Lengths up to 4, zero
// and negative ones included, mean no cut.
void CutWithEllipsis(std::string& text, int64_t length) {
    if (length <= std::ssize(kEllipsis) + 1 || length >= std::ssize(text)) return;
    text.resize(length - kEllipsis.size());
    text += kEllipsis;
}

std::string SignedText(int64_t value) { return (value < 0 ? "" : "+") + std::to_string(value); }

// The value digits * 10^exponent.
struct Decimal {
    std::string digits;
    int64_t exponent;

    int64_t Length() const { return std::ssize(digits); }
    int64_t DigitsBeforePoint() const { return Length() + exponent; }

    // Rounds half up to the leading digits; length must not exceed Length(). The dropped places
    // move into the exponent, so 12996 cut to 4 digits is 1300 * 10^1. If all kept digits are
    // nines, the result is one digit longer than asked: 9996 cut to 3 becomes 1000 * 10^1.
    void RoundTo(int64_t length) {
        const bool up = digits[length] >= '5';
        exponent += Length() - length;
        digits.resize(length);
        if (!up) return;
        const size_t last = digits.find_last_not_of('9');
        // If only nines are left, last is npos and last + 1 wraps to 0, so the whole text is
        // filled.
        std::fill(digits.begin() + static_cast<ptrdiff_t>(last + 1), digits.end(), '0');
        if (last == std::string::npos) {
            digits.insert(0, 1, '1');
        } else {
            ++digits[last];
        }
    }
};

// One digit stays after the point.
void DropTrailingZeros(std::string& text) {
    // "1.500" becomes "1.5" and "1.000" becomes "1.0". The text must have a point and a digit
    // after it; "12." would grow by a null character.
    text.resize(std::max(text.find_last_not_of('0'), text.find('.') + 1) + 1);
}

// The digits of |x| down to the place of 10^exponent. The power of ten need not be longer than
// the result, which keeps numbers with huge exponents cheap.
Decimal DigitsDownTo(const HnNumber& x, int64_t exponent, HnRounding rounding) {
    constexpr int64_t kGuardLimbs = 4;
    const int64_t limbs = x.Count() + kGuardLimbs;
    const HnNumber power = HnIntPower({Natural(10)}, std::abs(exponent), limbs);
    // A negative exponent multiplies by the positive power, because a binary fraction cannot hold
    // 10^-n exactly.
    const HnNumber scaled = exponent > 0 ? HnDivide(x, power, limbs) : HnMul(x, power);
    return {DecimalDigits(HnRoundToExp(scaled, 0, rounding).InUnitsOf(0)), exponent};
}

// How many digits the mantissa is good for; all that were generated if the limit is off.
int64_t TrustedDigits(const HnNumber& x) {
    if (g_HnTuning.decimalSplitLimbs >= kSplitWithoutDigitLimit) return INT64_MAX;
    return static_cast<int64_t>(x.mantissa.Log10()) + 1;
}

std::string ScientificText(const HnNumber& x, Flags<HnTextOption> options) {
    const auto zeros = static_cast<int64_t>(x.exponent * kDigitsPerLimb);
    Decimal decimal = DigitsDownTo(x, zeros - kExtraDigits, HnRounding::Nearest);
    if (!options.Has(HnTextOption::Uncut)) {
        // At least 2 digits, so that one can follow the point, and at most one less than
        // generated, so that there is a digit to round by. As x is at least 10^zeros, three or
        // more digits exist and the bounds cannot cross.
        decimal.RoundTo(std::clamp<int64_t>(TrustedDigits(x), 2, decimal.Length() - 1));
    }
    std::string text = decimal.digits;
    text.insert(1, 1, '.');
    DropTrailingZeros(text);
    // 1234 * 10^10 has 4 + 10 digits before the point and is written 1.234e+13.
    return text + "e" + SignedText(decimal.DigitsBeforePoint() - 1);
}

// With an odd split size, a fraction gets no digits beyond the unit of its lowest limb, unless
// it is short and mostly fraction.
bool HasExtraDigits(const HnNumber& x) {
    const int32_t split = g_HnTuning.decimalSplitLimbs;
    // With a split size of 101 and 8 limbs, an exponent of -3 gets the extra digits and one of -2
    // does not.
    return split % 2 == 0 || (x.Count() < split && x.exponent < -(x.Count() / 4));
}

int64_t FractionDigitsToKeep(const HnNumber& x, const Decimal& decimal,
                             Flags<HnTextOption> options) {
    int64_t keep = decimal.Length();
    if (options.Has(HnTextOption::Uncut)) return keep;
    // The last generated digit serves only to round the one before it.
    if (HasExtraDigits(x) && keep > kMaxDigitsWithoutGuard) --keep;
    if (decimal.DigitsBeforePoint() > 0) keep = std::min(keep, TrustedDigits(x));
    if (!options.Has(HnTextOption::FullPrecision)) {
        const auto belowTopLimb = static_cast<int64_t>((x.Count() - 1) * kDigitsPerLimb);
        keep = std::min(keep, std::max(belowTopLimb, kMinFractionDigits));
    }
    // The integer part and one digit after the point outrank the limits above. The generated
    // digits end at least one place after the point, so this never asks for more than there are.
    return std::max(keep, decimal.DigitsBeforePoint() + 1);
}

std::string FractionText(const HnNumber& x, Flags<HnTextOption> options) {
    const auto places = static_cast<int64_t>(std::ceil(x.exponent * -kDigitsPerLimb));
    // Extra digits are truncated because RoundTo rounds later; rounding twice could turn 0.446
    // into 0.45 and then 0.5.
    Decimal decimal = HasExtraDigits(x)
                          ? DigitsDownTo(x, -places - kExtraDigits, HnRounding::TowardZero)
                          : DigitsDownTo(x, -places, HnRounding::Nearest);
    const int64_t keep = FractionDigitsToKeep(x, decimal, options);
    const bool cut = keep < decimal.Length();
    if (cut) decimal.RoundTo(keep);

    std::string text = decimal.digits;
    // 25 * 10^-4 has -2 digits before the point, so three zeros go in front, and the point lands
    // at 5 - 4: 0.0025.
    text.insert(0, std::max<int64_t>(1 - decimal.DigitsBeforePoint(), 0), '0');
    text.insert(text.size() + decimal.exponent, 1, '.');
    if (cut) DropTrailingZeros(text);
    return text;
}

// An estimate from the limbs alone, made before the costly conversion. The limbs after the point
// count even where they are zeros, so a tiny number with a short mantissa can be too long. Without
// splitting the limit is 110000 limbs.
bool IsTooLong(const HnNumber& x) {
    constexpr int64_t kCharactersPerLimb = 10;
    const int64_t size =
        kCharactersPerLimb * std::max(x.Top() - std::min(x.exponent, 0), -int64_t{x.exponent});
    const bool unsplit = g_HnTuning.decimalSplitLimbs > kManyLimbs;
    return size > (unsplit ? kMaxUnsplitText : INT32_MAX);
}

std::string MagnitudeText(const HnNumber& x, Flags<HnTextOption> options) {
    if (x.exponent == 0) return DecimalDigits(x.mantissa);
    return x.exponent > 0 ? ScientificText(x, options) : FractionText(x, options);
}

}  // namespace

std::string HnToHexText(const HnNumber& x, int32_t cut) {
    if (const auto special = SpecialText(x)) return *special;
    std::string text = (x.negative ? "-0H" : "0H") + HexDigits(x.mantissa);
    // The exponent is appended after the cut and so survives it, while sign and prefix count
    // towards the length.
    CutWithEllipsis(text, cut);
    if (x.exponent != 0) text += "x" + SignedText(int64_t{x.exponent} * kHexDigitsPerLimb);
    return text;
}

std::string HnToDecimalText(const HnNumber& x, int32_t cut, Flags<HnTextOption> options) {
    if (const auto special = SpecialText(x)) return *special;
    if (x.IsZero()) return "0";
    // Here cut counts limbs: 10 shortens a number of 12 limbs but not one of 11.
    const bool cutLimbs = cut > 0 && cut < kManyLimbs && cut < x.Count() - 1;
    const HnNumber shown = HnTruncateLimbs(x, cutLimbs ? cut : kExact, HnRounding::TowardZero);
    if (IsTooLong(shown)) return "TooLong";

    std::string text = (x.negative ? "-" : "") + MagnitudeText(shown, options);
    if (options.Has(HnTextOption::DecimalComma)) std::ranges::replace(text, '.', ',');
    // For a text this long the same cut counts characters. It must follow the comma replacement,
    // which would otherwise change the dots of the ellipsis.
    if (text.size() > kMaxDisplayText) CutWithEllipsis(text, cut);
    return text;
}

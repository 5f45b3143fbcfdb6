/*
 * Converts between the language's plain numbers, literals and Hn values. NumberToHn chooses
 * between two readings of a double: its decimal text if that is short, otherwise its exact bits.
 * ToHnValue applies this to operands, and WithOwnResolution decides whether a parsed literal
 * limits later computations.
 */
#include "algorithms/hn/values/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "algorithms/hn/text.h"
#include "base/numbers/convert.h"

namespace {

constexpr int kDoubleDigits = 16;
constexpr size_t kMaxShortDecimal = 12;

// The most that a plain number brings into an operation.
constexpr int64_t kMaxPlainResolution = 7;

// The zeros and the point right after the first digit are free: 1.000000000000001 is short.
bool IsShortDecimal(std::string_view text) {
    // Only the digits before the exponent count. 0.1 has one and 1.000000000000001 has two, but
    // 0.3333333333333333 has 16 and is not short. 1e+300 is short and so becomes the exact power
    // of ten.
    text = text.substr(0, text.find('e'));
    if (text.starts_with('-')) text.remove_prefix(1);
    const size_t afterZeros = std::min(text.find_first_not_of("0.", 1), text.size());
    return text.size() - afterZeros + (text.starts_with('0') ? 0 : 1) <= kMaxShortDecimal;
}

// Whether the text of the double would say nothing new, or lose digits of a 64-bit integer.
bool IsBestTakenExactly(const PlainNumber& x) {
    if (!std::isfinite(x.real)) return true;
    // Where the companion differs from the double, only a whole number below 2^64 is taken from
    // it. Any other goes by the text of the double.
    if (x.extended && *x.extended != x.real) {
        return std::fabs(*x.extended) < kTwoPow64 && std::trunc(*x.extended) == *x.extended;
    }
    return std::trunc(x.real) == x.real && x.real >= INT32_MIN && x.real <= INT32_MAX;
}

}  // namespace

HnNumber NumberToHnExactly(const PlainNumber& x) { return R80ToHn(x.extended.value_or(x.real)); }

HnNumber NumberToHn(const PlainNumber& x, int64_t resolution) {
    if (IsBestTakenExactly(x)) return NumberToHnExactly(x);
    // Sixteen digits with sign, point and exponent take at most 23 characters, so the conversion
    // always fits.
    char buffer[2 * kDoubleDigits];
    const auto written =
        std::to_chars(buffer, std::end(buffer), x.real, std::chars_format::general, kDoubleDigits);
    const std::string_view text(buffer, written.ptr);
    if (!IsShortDecimal(text)) return NumberToHnExactly(x);
    return HnParseText(text, std::max(resolution, kDefaultResolution));
}

HnValue ToHnValue(HnOperand operand, int64_t resolution) {
    if (auto* value = std::get_if<HnValue>(&operand)) return std::move(*value);
    // With the minimum in NumberToHn, a decimal is read to between five and seven limbs. The value
    // itself carries no resolution, so it imposes none on the operation.
    return {NumberToHn(std::get<PlainNumber>(operand), std::min(resolution, kMaxPlainResolution))};
}

double HnOperandDouble(const HnOperand& operand) {
    const auto* value = std::get_if<HnValue>(&operand);
    return value ? HnToDouble(value->number) : std::get<PlainNumber>(operand).real;
}

int32_t HnOperandInt(const HnOperand& operand) { return TruncToInt(HnOperandDouble(operand)); }

int64_t HnResolution(const HnOperand& operand) {
    const auto* value = std::get_if<HnValue>(&operand);
    return std::max(value ? value->resolution : kExact, kDefaultResolution);
}

HnValue WithOwnResolution(HnNumber x) {
    // The count has to be read before x is moved from.
    const int64_t resolution = x.exponent < 0 ? std::max(x.Count(), kDefaultResolution) : kExact;
    return {std::move(x), resolution};
}

int64_t LimbsForDigits(int64_t digits) {
    const auto limbs = static_cast<int64_t>(std::ceil(digits / kDigitsPerLimb));
    // Two or more digits may straddle a limb boundary and so need one limb more; a single digit
    // cannot.
    return digits > 1 ? limbs + 1 : limbs;
}

HnValue HnParseLiteral(std::string_view& text) {
    const std::string_view literal = text.substr(0, HnLiteralLength(text));
    text.remove_prefix(literal.size());
    return WithOwnResolution(HnParseText(literal));
}

#include "base/numbers/number_display.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/arithmetic/r80_math.h"
#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"

namespace {

constexpr int kDigitsFor64Bits = 9;
constexpr int kFittedWidth = 7;
constexpr int kFittedDigits = 6;

// Printable in Windows-1252: both halves of the table, and the two single quotation marks.
bool IsShownAsCharacter(uint32_t code) {
    constexpr uint32_t kUpperHalf = 0x80;
    constexpr uint32_t kLeftQuote = 0x91;
    constexpr uint32_t kRightQuote = 0x92;
    const uint32_t low = code & ~kUpperHalf;
    return (low >= ' ' && low < kUpperHalf) || code == kLeftQuote || code == kRightQuote;
}

std::optional<std::string> HexadecimalText(R80 x, int digits) {
    const bool wide = digits >= kDigitsFor64Bits;
    const bool inRange = wide ? x >= -kTwoPow63 && x < kTwoPow64 : x >= -kTwoPow31 && x < kTwoPow32;
    if (!inRange || R80Floor(x) != x) return std::nullopt;

    const unsigned long long bits = R80ToUInt64(x) & (wide ? UINT64_MAX : UINT32_MAX);
    const int width = bits > UINT32_MAX ? 16 : bits > UINT16_MAX ? 8 : 4;
    std::string text = Format("0%c%0*llX", wide && x < 0 ? 'X' : 'x', width, bits);
    if (IsShownAsCharacter(static_cast<uint32_t>(bits))) {
        AppendFormat(text, "  ;'%c'", static_cast<char>(bits));
    }
    return text;
}

// The value integer * 10^-scale.
struct ScaledDigits {
    std::string integer;
    int scale;
};

// Scales a positive value to the largest integer below 2^64. Where that takes more than a few
// places, the scaling itself blurs the last digit, which is therefore rounded away.
ScaledDigits DigitsOf(R80 x) {
    constexpr int kDigitsOf64Bits = 20;
    constexpr int kExactPlaces = 3;
    int scale = kDigitsOf64Bits - 1 - R80ToInt32(R80Floor(R80Log10(x)));
    while (R80MulPow10(x, scale) >= kTwoPow64) --scale;
    const uint64_t integer = R80ToUInt64(R80Floor(R80MulPow10(x, scale)));
    if (std::abs(scale) <= kExactPlaces) return {std::to_string(integer), scale};
    return {std::to_string(integer / 10 + (integer % 10 >= 5 ? 1 : 0)) + "0", scale};
}

std::string PositiveR80Text(R80 x) {
    constexpr int kMaxLeadingZeros = 2;
    auto [text, scale] = DigitsOf(x);
    const int beforePoint = static_cast<int>(text.size()) - scale;
    const bool scientific = scale < 0 || beforePoint < -kMaxLeadingZeros;
    if (!scientific && beforePoint < 1) text.insert(0, 1 - beforePoint, '0');
    text.insert(scientific ? 1 : std::max(beforePoint, 1), 1, '.');
    text.resize(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return scientific ? text + "e" + std::to_string(beforePoint - 1) : text;
}

std::string WithoutFinalPoint(std::string text) {
    if (text.ends_with('.')) text.pop_back();
    return text;
}

// "e-10" for a text that ends in "e-010".
std::string ShortExponent(std::string_view text) {
    return "e" + std::to_string(ParseDecimalInt(text.substr(text.find('e') + 1)).value);
}

std::string FitScientific(double x, std::string_view text, int width) {
    const auto room = [&](std::string_view number) {
        return std::clamp(width - static_cast<int>(ShortExponent(number).size()), 1,
                          static_cast<int>(text.find('e')));
    };
    const int signAndDigit = x < 0 ? 2 : 1;
    const std::string rounded = Format("%.*e", std::max(room(text) - signAndDigit - 1, 0), x);
    const std::string mantissa = rounded.substr(0, rounded.find('e'));
    return WithoutFinalPoint(mantissa.substr(0, std::max(room(rounded), signAndDigit))) +
           ShortExponent(rounded);
}

}  // namespace

std::string FormatWatchNumber(double x, DisplayStyle style) {
    if (style.hexadecimal) {
        if (const auto text = HexadecimalText(x, style.digits)) return *text;
    }
    if (style.fitted) return FormatNumberFit(x, kFittedWidth, kFittedDigits);
    return FormatDouble(x, {.digits = style.digits});
}

std::string FormatR80(R80 x, DisplayStyle style) {
    const R80Precision precision;
    if (style.hexadecimal) {
        if (const auto text = HexadecimalText(x, style.digits)) return *text;
    }
    const auto real = static_cast<double>(x);
    if (style.fitted) return FormatNumberFit(real, kFittedWidth, kFittedDigits);
    if (!std::isfinite(real)) return FormatDouble(real, {.digits = style.digits});
    if (style.rounded) x = RoundR80(x);

    // The power of ten that would scale anything smaller is itself out of range.
    constexpr R80 kSmallestShown = 1e-4912L;
    if (std::fabs(x) < kSmallestShown) return "0";
    return x < 0 ? "-" + PositiveR80Text(-x) : PositiveR80Text(x);
}

std::string FormatNumberFit(double x, int width, int digits) {
    constexpr double kSmallestFixed = 0.001;
    const std::string text = Format("%.*g", digits, x);
    if (std::ssize(text) <= kFittedWidth || !std::isfinite(x)) return text.substr(0, width);
    if (text.find('e') != std::string::npos) return FitScientific(x, text, width);
    if (std::fabs(x) < kSmallestFixed)
        return FitScientific(x, Format("%.*e", digits - 1, x), width);

    const int length = std::min(static_cast<int>(text.size()), width);
    const int decimals = std::max(length - (x < 0 ? 3 : 2), 0);
    return WithoutFinalPoint(Format("%.*f", decimals, x).substr(0, length));
}

#include "base/numbers/number_literal.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"
#include "base/numbers/number_text.h"

namespace {

constexpr size_t kPrefixLength = 2;
constexpr size_t kMaxPlainDecimalLength = 16;
constexpr size_t kMaxPlainHexDigits = 8;
constexpr size_t kMaxSignedHexDigits = 16;

// The digits of a decimal mantissa as significand * 10^exponent.
class Mantissa {
public:
    explicit Mantissa(std::string_view text) {
        bool behindPoint = false;
        for (const char c : text) {
            behindPoint |= c == '.';
            if (!IsDigit(c)) continue;
            AddDigit(c - '0');
            exponent_ -= behindPoint;
        }
    }

    R80 Significand() const { return excessDigits_ == 0 ? R80(exact_) : R80(exact_) * 10 + last_; }
    int64_t Exponent() const { return exponent_; }

private:
    // One more digit is kept than the integer holds, rounded by the digit behind it.
    void AddDigit(int digit) {
        constexpr uint64_t kRoomForADigit = uint64_t{1} << 59;
        if (exact_ < kRoomForADigit) {
            exact_ = exact_ * 10 + digit;
            return;
        }
        ++excessDigits_;
        if (excessDigits_ == 1) last_ = digit;
        if (excessDigits_ == 2 && digit >= 5) ++last_;
        if (excessDigits_ >= 2) ++exponent_;
    }

    uint64_t exact_ = 0;
    int last_ = 0;
    size_t excessDigits_ = 0;
    int64_t exponent_ = 0;
};

// The magnitude of a text that is one decimal number and nothing else.
R80 ExtendedMagnitude(std::string_view number) {
    const R80Precision precision;
    const size_t mantissaLength = std::min(number.find_first_of("eE"), number.size());
    const Mantissa mantissa(number.substr(0, mantissaLength));
    int64_t exponent = mantissa.Exponent();
    if (mantissaLength < number.size()) {
        exponent += ParseDecimalInt(number.substr(mantissaLength + 1)).value;
    }
    return R80MulPow10(mantissa.Significand(), std::clamp<int64_t>(exponent, INT32_MIN, INT32_MAX));
}

Literal ParseLongDecimal(std::string_view text, size_t maxPlainLength) {
    const auto [value, length] = ParseDecimalDouble(text);
    if (length <= maxPlainLength) return {value, {}, length};
    const R80 magnitude = ExtendedMagnitude(text.substr(0, length));
    return {value, PackR80(std::signbit(value) ? -magnitude : magnitude), length};
}

Literal ParseHex(std::string_view text, char form) {
    const size_t length = std::find_if_not(text.begin(), text.end(), IsHexDigit) - text.begin();
    const size_t exactLength = std::min(length, kMaxSignedHexDigits);
    uint64_t bits = 0;
    for (const char digit : text.substr(0, exactLength)) bits = bits * 16 + HexDigitValue(digit);
    if (length <= kMaxPlainHexDigits && form != 'E') return {static_cast<double>(bits), {}, length};

    const R80Precision precision;
    R80 value = form == 'X' && length == exactLength ? R80(static_cast<int64_t>(bits)) : R80(bits);
    for (size_t i = exactLength; i < length; ++i) value = value * 16 + HexDigitValue(text[i]);
    return {static_cast<double>(value), PackR80(value), length};
}

Literal Behind(size_t skipped, Literal literal) {
    literal.length += skipped;
    return literal;
}

Literal ParseZeroPrefixed(std::string_view text) {
    const std::string_view digits = text.substr(kPrefixLength);
    switch (text[1]) {
        case 'x':
        case 'X':
        case 'E': return Behind(kPrefixLength, ParseHex(digits, text[1]));
        case 'e':
            if (digits.empty() || !IsDigit(digits[0])) break;
            return Behind(kPrefixLength, ParseLongDecimal(digits, 0));
        case 'b':
        case 'B':
        case 'o':
        case 'O': {
            const auto [value, length] = ParseUInt(text);
            return {static_cast<double>(value), {}, length};
        }
    }
    return ParseDecimal(text);
}

}  // namespace

Literal ParseLiteral(std::string_view text) {
    const size_t blanks = std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin();
    text.remove_prefix(blanks);
    const bool prefixed = text.size() >= kPrefixLength && text[0] == '0';
    const Literal literal = prefixed ? ParseZeroPrefixed(text) : ParseDecimal(text);
    return literal.length == 0 ? literal : Behind(blanks, literal);
}

Literal ParseDecimal(std::string_view text) {
    return ParseLongDecimal(text, kMaxPlainDecimalLength);
}

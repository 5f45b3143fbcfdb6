/*
 * Reads numbers from text in two stages. A Scanner moves along the text while TakeNumeral collects
 * the digits and a scaling exponent, then the digits are converted as decimal or hexadecimal.
 * HnLiteralLength runs only the first stage, so it agrees with HnParseText on where a numeral
 * ends.
 */
#include <algorithm>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/natural/digits.h"
#include "algorithms/hn/text.h"

namespace {

// Reads the pieces of a number from the front of a text.
class Scanner {
public:
    // Only a view is held, so the text must outlive the scanner and the pieces taken from it.
    explicit Scanner(std::string_view text) : rest_(text) {}

    size_t Remaining() const { return rest_.size(); }

    bool TakeOneOf(std::string_view characters) {
        if (rest_.empty() || characters.find(rest_[0]) == std::string_view::npos) return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view TakeRunOf(std::string_view characters) {
        // When the whole rest matches, the search returns npos and substr takes everything.
        const std::string_view run = rest_.substr(0, rest_.find_first_not_of(characters));
        rest_.remove_prefix(run.size());
        return run;
    }

    // At most one sign is consumed; a plus is taken too, but reports false.
    bool TakeMinus() { return !TakeOneOf("+") && TakeOneOf("-"); }
    std::string_view TakeDigits() { return TakeRunOf("0123456789"); }
    std::string_view TakeHexDigits() { return TakeRunOf("0123456789ABCDEFabcdef"); }
    std::string_view TakeFraction() { return TakeOneOf(".") ? TakeDigits() : std::string_view(); }

    // A letter that no digits follow is not part of the number.
    int64_t TakeExponent(std::string_view letters) {
        Scanner ahead = *this;
        if (!ahead.TakeOneOf(letters)) return 0;
        const bool negative = ahead.TakeMinus();
        const std::string_view digits = ahead.TakeDigits();
        if (digits.empty()) return 0;
        *this = ahead;
        int64_t value = 0;
        // Capping at each step keeps the multiplication from overflowing, however many digits
        // follow.
        for (const char digit : digits) value = std::min(value * 10 + (digit - '0'), kHugeExponent);
        return negative ? -value : value;
    }

private:
    static constexpr int64_t kHugeExponent = int64_t{1} << 40;

    std::string_view rest_;
};

// The digits of a number and the power of its base that scales them.
struct Numeral {
    bool hexadecimal = false;
    std::string digits;
    int64_t exponent = 0;
};

Numeral TakeNumeral(Scanner& scanner) {
    const bool afterZero = !scanner.TakeRunOf("0").empty();
    // A lower-case h is left out here because it marks a decimal number; it is skipped below.
    if (afterZero && scanner.TakeOneOf("xXH")) {
        // Braces evaluate from left to right, which ensures that the digits are taken before the
        // exponent.
        return {true, std::string(scanner.TakeHexDigits()), scanner.TakeExponent("xX")};
    }
    if (afterZero) scanner.TakeOneOf("h");
    std::string digits(scanner.TakeDigits());
    const std::string_view fraction = scanner.TakeFraction();
    // The fraction's digits join the integer and lower the exponent: "12.5e1" gives 125 with
    // exponent 1 - 1 = 0.
    return {false, digits.append(fraction), scanner.TakeExponent("eE") - std::ssize(fraction)};
}

HnNumber DivideByPowerOfTen(const Natural& integer, int64_t exponent, int64_t resolution) {
    const Natural power = PowerOfTen(exponent);
    const int64_t count = integer.Size();
    const int64_t wanted = resolution > 1 ? resolution : std::max(count + 1, kDefaultResolution);
    // When the divisor's top limb is not the smaller one, the quotient can come out a limb
    // shorter, so one more is shifted in.
    const int64_t leadingZero = power.TopLimb() >= integer.TopLimb() ? 1 : 0;
    // For 1.5, 15 is divided by 10 with five limbs wanted: the shift is 1 - 1 + 5 - 1 + 0 = 4, and
    // 1.5 * 2^128 fills five limbs.
    const int64_t shift = std::max<int64_t>(power.Size() - count + wanted - 1 + leadingZero, 0);
    // Adding half the divisor rounds the quotient to the nearest integer.
    Natural quotient = (integer.ShiftedByLimbs(shift) + (power >> 1)) / power;
    return HnTruncateLimbs(HnNumber::Make(std::move(quotient), -shift),
                           std::max({count, kDefaultResolution, resolution}));
}

HnNumber DecimalValue(const Numeral& numeral, int64_t resolution) {
    const Natural integer = FromDecimalDigits(numeral.digits);
    // Zero is handled before the upper limit, so that zero digits with a huge exponent do not
    // become infinity.
    if (integer.IsZero() || numeral.exponent < -int64_t{kHnMaxPower}) return {};
    if (numeral.exponent > kHnMaxPower) return HnNumber::Infinity();
    return HnCompact(numeral.exponent >= 0
                         ? HnNumber{integer * PowerOfTen(numeral.exponent)}
                         : DivideByPowerOfTen(integer, -numeral.exponent, resolution),
                     resolution);
}

HnNumber HexadecimalValue(const Numeral& numeral) {
    constexpr int kBitsPerDigit = kLimbBits / kHexDigitsPerLimb;
    // The exponent counts hexadecimal digits of four bits each: "0H18x-1" is 24 / 16 = 1.5.
    return HnCompact(HnShift({FromHexDigits(numeral.digits)}, numeral.exponent * kBitsPerDigit));
}

}  // namespace

HnNumber HnParseText(std::string_view text, int64_t resolution) {
    Scanner scanner(text);
    scanner.TakeRunOf(" \t");
    const bool negative = scanner.TakeMinus();
    const Numeral numeral = TakeNumeral(scanner);
    HnNumber x =
        numeral.hexadecimal ? HexadecimalValue(numeral) : DecimalValue(numeral, resolution);
    // Set last, so the sign also reaches a zero or an infinity.
    x.negative = negative;
    return x;
}

size_t HnLiteralLength(std::string_view text) {
    Scanner scanner(text);
    scanner.TakeRunOf(" \t");
    TakeNumeral(scanner);
    // Leading blanks count towards the length. A sign is not taken, so "-5" gives 0.
    return text.size() - scanner.Remaining();
}

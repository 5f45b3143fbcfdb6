/*
 * Gathers digits from left to right in a 64-bit integer and returns it as a double.
 */
#include "algorithms/text/digits.h"

#include <cstdint>

#include "base/ascii.h"

double DigitsValue(std::string_view text, int base) {
    int64_t value = 0;
    bool hasDigits = false, isNegative = false;
    for (const char c : text) {
        isNegative |= c == '-' && !hasDigits;
        if (!IsDigit(c) && !IsLetter(c)) continue;
        const int digit = HexDigitValue(c);
        if (digit >= base) break;
        // Multiplied without sign, because signed overflow would be undefined.
        value = static_cast<uint64_t>(value) * base + digit;
        hasDigits = true;
    }
    // Subtracting from 0 keeps "-0" from giving a negative zero.
    return isNegative ? 0 - static_cast<double>(value) : static_cast<double>(value);
}

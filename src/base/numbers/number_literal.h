// The number literals of macro expressions.
//
// A literal that may say more than a double can hold also yields an extended copy:
//
//   1.5  2e-3   decimal; extended when longer than 16 characters
//   0e1.5       decimal, always extended ("0e5" is 5)
//   0xFF        hexadecimal, unsigned; extended with more than 8 digits
//   0XFF        the same, but 16 digits are a signed 64-bit number
//   0EFF        hexadecimal, always extended
//   0b11  0o17  binary and octal, unsigned 32-bit
#pragma once

#include <cstddef>
#include <string_view>

#include "base/arithmetic/r80.h"

struct Literal {
    double value = 0;
    PackedR80 extended;  // See HasValue.
    size_t length = 0;   // Includes leading blanks; 0 where there is no literal.
};

// Any of the forms above.
Literal ParseLiteral(std::string_view text);

// The first form alone. The extended copy keeps 19 or 20 significant digits.
Literal ParseDecimal(std::string_view text);

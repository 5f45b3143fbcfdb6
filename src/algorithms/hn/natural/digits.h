// The decimal and hexadecimal digits of a natural number, in both directions.
//
// A long number is split at a power of ten and its pieces are converted on their own, so that the
// time grows like that of a product and not with the square of the length.
#pragma once

#include <string>
#include <string_view>

#include "algorithms/hn/natural/natural.h"

constexpr int kHexDigitsPerLimb = 8;

Natural PowerOfTen(int64_t exponent);

std::string DecimalDigits(const Natural& x);

// Eight capital digits for every limb, and one limb for zero.
std::string HexDigits(const Natural& x);

// The texts hold nothing but digits.
Natural FromDecimalDigits(std::string_view digits);
Natural FromHexDigits(std::string_view digits);

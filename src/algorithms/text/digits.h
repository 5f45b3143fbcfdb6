// The integer that the digits of a text spell, in any base up to 36.
#pragma once

#include <string_view>

// Letters are the digits from 10 on. The number ends at a digit that the base does not have; other
// characters are passed over, but a "-" before the first digit is a sign. Wraps around at 64 bits.
double DigitsValue(std::string_view text, int base);

// Numbers as the displays show them: the "?" statement, the watch window and HnStr.
//
// A display may ask for integers in hexadecimal, with the character that they stand for, or for a
// text that fits a narrow column.
#pragma once

#include <string>

#include "base/arithmetic/r80.h"

struct DisplayStyle {
    int digits = 0;            // From 9 on, hexadecimal takes 64-bit integers too.
    bool hexadecimal = false;  // For integers only: 0x0041  ;'A'
    bool fitted = false;       // Seven characters.
    bool rounded = false;      // FormatR80 rounds to an integer first.
};

std::string FormatWatchNumber(double x, DisplayStyle style);

// Decimal text has all the digits that 64 bits are good for, 18 to 20, whatever style.digits is.
std::string FormatR80(R80 x, DisplayStyle style);

// At most `width` characters and `digits` significant digits; a long exponent is shortened.
std::string FormatNumberFit(double x, int width, int digits);

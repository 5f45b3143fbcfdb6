// The #-notation, which turns a number into text: #x, ###..x, #8#Y#x.
#pragma once

#include <string>

#include "base/error.h"
#include "interp/parse/lexical.h"
#include "interp/values/value.h"

struct NumberFormat {
    enum class Notation { Integer, General, Fixed };

    Notation notation = Notation::Integer;
    bool decimalComma = false;
    int digits = 0;       // One for each "#" before the operand.
    int width = 0;        // Right-aligned in so many characters; of an Hn number, its digits.
    int groupLength = 0;  // An Hn number is cut into lines of this length.
    int base = 10;
    bool upperCase = false;
    const char* prefix = "";
};

// From the first "#" up to the operand.
Error ParseNumberFormat(Cursor& cursor, NumberFormat& format);

std::string ApplyNumberFormat(const NumberFormat& format, const Value& value);

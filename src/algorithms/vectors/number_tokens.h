// The single numbers and cells that ReadNumbers meets. Each function reads the start of a text
// that is not empty, takes at least one character, and never looks behind the text's end.
#pragma once

#include <string_view>

#include "base/elements.h"
#include "base/numbers/number_text.h"

struct NumberSyntax {
    ElemType type;
    bool decimalComma;
};

// Decimal, or hexadecimal after 0x. A sign or point without digits is 0.
Parsed<double> ReadNumberToken(std::string_view text, NumberSyntax syntax);

// One part of a complex number: 2, - 2, 2*I, I or -I.
struct ComplexPart : Parsed<double> {
    bool isImaginary = false;
};
ComplexPart ReadComplexPart(std::string_view text, NumberSyntax syntax);

// The contents of a table cell: a number, a date such as 2024/05/01 12:30:00, or a word.
Parsed<double> ReadHtmlField(std::string_view text, NumberSyntax syntax);

constexpr bool BeginsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

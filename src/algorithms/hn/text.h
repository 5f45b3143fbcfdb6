// Hn numbers as text, and back.
//
// Hexadecimal text is exact: "0H", eight digits a limb, and "x" with the exponent in digits, so
// that 1.5 is 0H0000000180000000x-8. Decimal text shows every digit of an integer, and of any
// other number only the digits that its limbs can vouch for.
#pragma once

#include <string>
#include <string_view>

#include "algorithms/hn/number.h"
#include "base/flags.h"

// The option word of HnToStr and HnStr.
enum class HnTextOption : uint32_t {
    Hexadecimal = 0x01,
    FullPrecision = 0x02,  // Also the digits of a fraction that come from its top limb's share.
    Uncut = 0x80,          // Every digit that was generated, without rounding.
    DecimalComma = 0x100,
};
DECLARE_FLAGS(HnTextOption);

// A cut above 4 ends longer digits with "..." at that many characters.
std::string HnToHexText(const HnNumber& x, int32_t cut = 0);

// For displays, a cut limits the limbs that are converted and the length of a very long text.
std::string HnToDecimalText(const HnNumber& x, int32_t cut = 0, Flags<HnTextOption> options = {});

inline std::string HnToText(const HnNumber& x, Flags<HnTextOption> options) {
    return options.Has(HnTextOption::Hexadecimal) ? HnToHexText(x) : HnToDecimalText(x, 0, options);
}

// Reads a decimal number, or after "0x" or "0H" a hexadecimal one, as far as the text is one;
// no digits give zero. An integer is exact. A fraction gets the resolution, or without one as
// many limbs as its digits fill and at least five.
HnNumber HnParseText(std::string_view text, int64_t resolution = 0);

// The length of the literal that starts the text: "0H1Fx2", "0h12.5e1" or "1e-2".
size_t HnLiteralLength(std::string_view text);

// What an Hn variable or operand holds: a number, and how to go on computing with it.
//
// The files of this folder are the language's rules over the mathematics beside it: which
// resolution a result gets, how a plain number joins in, what an operator or a name means. The
// interpreter only has to move values between vector blocks and these types.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "algorithms/hn/number.h"
#include "algorithms/hn/rounding.h"

struct HnValue {
    HnNumber number;
    int64_t resolution = kExact;
    bool integerQuotient = false;   // "/" cuts off the fraction.
    bool secondSquareRoot = false;  // sqrt is HnSqrtAlt.
};

// An ordinary number of the language, with its 80-bit companion if it has one.
struct PlainNumber {
    double real = 0;
    std::optional<R80> extended;
};

using HnOperand = std::variant<PlainNumber, HnValue>;

// A number that looks like a short decimal is read as one, so that 0.1 is a tenth to the
// resolution (at least five limbs) and not the double next to it. Any other is taken bit for bit.
HnNumber NumberToHn(const PlainNumber& x, int64_t resolution);
HnNumber NumberToHnExactly(const PlainNumber& x);

// An operand as it enters an operation of that resolution.
HnValue ToHnValue(HnOperand operand, int64_t resolution = kExact);

double HnOperandDouble(const HnOperand& operand);

// Cut toward zero; the smallest value where it does not fit.
int32_t HnOperandInt(const HnOperand& operand);

// The resolution, but at least five limbs.
int64_t HnResolution(const HnOperand& operand);

// A fraction gets its own length as resolution, so that computing with it does not pile up limbs.
HnValue WithOwnResolution(HnNumber x);

// The limbs that hold that many decimal digits wherever the point lies.
int64_t LimbsForDigits(int64_t digits);

// Reads the literal at the start of the text and moves the text past it.
HnValue HnParseLiteral(std::string_view& text);

// Numbers as text, and text as numbers.
//
// Every number that the system shows or stores is written here, never by the C library, whose
// spelling differs between toolchains. Ours is the classic Windows one: an exponent has three
// digits (1e+020), at most 17 digits are significant, a half rounds away from zero, and what is not
// finite reads 1.#INF, -1.#INF, 1.#QNAN or -1.#IND.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// printf into a string. Knows the flags, widths and precisions, the conversions d i u o x X p c s
// e E f g G, and the sizes hh h l ll z t j and I64.
[[gnu::format(gnu_printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(gnu_printf, 2, 3)]] void AppendFormat(std::string& text, const char* format, ...);
void AppendFormatV(std::string& text, const char* format, va_list arguments);

struct NumberStyle {
    int digits = 6;        // Significant digits; in fixed notation, decimals.
    int minPrecision = 0;  // Up to this many digits before the point need no exponent.
    bool fixed = false;
};

// A number as the language prints it: FormatDouble(x, {.digits = 15}). Of more than 16 digits the
// last are dropped if they are only noise, as in 0.10000000000000001.
std::string FormatDouble(double x, NumberStyle style);

// Six significant digits, but no more than seven decimals.
std::string FormatDoubleCompact(double x);

// To 1 to 15 significant digits; any other count leaves the number as it is.
double RoundToDigits(double x, int digits);

// What the beginning of a text says, and how many characters say it. Where there is no number, both
// are 0. All the readers below skip leading white space.
template <typename T>
struct Parsed {
    T value = 0;
    size_t length = 0;
};

// Sign, digits, point and exponent, correctly rounded.
Parsed<double> ParseDecimalDouble(std::string_view text);

// The same, and our texts for what is not finite.
Parsed<double> ParseDouble(std::string_view text);

// Digits of one base with an optional sign; too large a number gives the highest value.
Parsed<uint32_t> ParseUnsigned(std::string_view text, int base);

// A decimal integer with an optional sign; too large a number gives the nearer limit.
Parsed<int32_t> ParseDecimalInt(std::string_view text);

// The readers for what users type and files store. They also take the prefixes 0x, 0b and 0o, which
// introduce unsigned 32-bit values; ParseNumber takes a comma for the point.
double ParseNumber(std::string_view text);
int32_t ParseInt(std::string_view text);
Parsed<uint32_t> ParseUInt(std::string_view text);

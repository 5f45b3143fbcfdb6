// The order into which ListSort brings lines of text.
//
// Lines are compared by their group, their key, their second key and their rank, as far as the
// flags ask for each. Lines that are still equal keep the order that they had.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/flags.h"

// Between these lie three numbers: in bits 8-15 how many characters of the key count (0: all), and
// in bits 16-22 and 24-30 where the key and the second key begin: 1 to 15 is a field between tabs,
// and 16 or more the character at that offset less 16.
enum class LineOrder : uint32_t {
    Descending = 0x01,  // Of the key only.
    ByValues = 0x02,    // A line's value holds its group in the top byte, and its rank below.
    Numeric = 0x08,
    MatchCase = 0x10,
    SecondMatchCase = 0x20,
    KeyEndsAtTab = 0x800000,  // Any key that is not the whole line does so anyway.
    SecondDescending = 0x80000000,
};
DECLARE_FLAGS(LineOrder);

// The two comparisons without case, which depend on the user's settings.
struct Collation {
    int (*byCodes)(std::string_view a, std::string_view b);
    int (*byLocale)(std::string_view a, std::string_view b);
};

// Sorts numbers of lines. `values` is empty or has an element for every line.
void SortLines(std::span<int32_t> order, std::span<const std::string_view> lines,
               std::span<const int32_t> values, Flags<LineOrder> flags, Collation collation);

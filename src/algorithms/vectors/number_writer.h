// Writes the elements of a vector as lines of text (VectToAscii).
#pragma once

#include <string>

#include "algorithms/vectors/element_span.h"
#include "base/flags.h"

enum class WriteOption : uint32_t {
    SeparatorAtLineEnd = 0x01,
    ToBeContinued = 0x02,  // A last line that is not full ends with the separator, not with CR LF.
    Hexadecimal = 0x04,
    DecimalComma = 0x08,
    FifteenDigits = 0x10,
};
DECLARE_FLAGS(WriteOption);

struct TextLayout {
    int64_t perLine = 0;  // Not positive: all in one line.
    std::string_view separator;
    Flags<WriteOption> options;
};

// The elements from `start` up to, but without, `end`.
std::string WriteNumbers(ElementView vector, int64_t start, int64_t end, const TextLayout& layout);

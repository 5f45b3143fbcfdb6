// Picks the numbers out of a text, a table or an HTML table (VectFromAscii).
//
// Whatever does not begin a number is passed over. The character behind a number is its separator
// and belongs to it, so 2024-05-01 is three positive numbers. Rows end at CR.
#pragma once

#include <string_view>
#include <vector>

#include "base/elements.h"
#include "base/flags.h"

enum class ReadOption : uint32_t {
    Rows = 0x100,
    PadRows = 0x200,
    ExactCount = 0x400,  // For the built-in: the vector ends behind the last number.
    DecimalComma = 0x800,
    SkipHeader = 0x1000,  // The lines before the first one that begins with a digit or a minus.
    StopAtText = 0x2000,
    EndMarker = 0x4000,  // For the built-in: see NumberList::droppedLast.
    Html = 0x8000,
};
DECLARE_FLAGS(ReadOption);

struct ReadRequest {
    Flags<ReadOption> options;
    char separator = 0;    // If there is one, numbers that are followed by another are dropped.
    int64_t maxCount = 0;  // Not positive: no limit.

    // Numbers that are passed over: before the first one that is taken (in every row, if there
    // are rows), and without rows after each.
    int64_t skipFirst = 0;
    int64_t skipBetween = 0;
    int64_t rowWidth = 0;  // Numbers beyond it are dropped.

    // Of the vector. It decides the width and sign of hexadecimal numbers, and whether the text
    // holds complex numbers such as 1 - 2*I.
    ElemType type = ElemType::Double;
};

struct NumberList {
    // Two for each complex number. An HTML cell with a date gives a number that sorts like the
    // date, one with a word its first eight characters as the bytes of a double.
    std::vector<double> values;
    size_t end = 0;            // Where reading stopped.
    bool droppedLast = false;  // The last number had the wrong separator.
};

// The text ends at a NUL, too.
NumberList ReadNumbers(std::string_view text, const ReadRequest& request);

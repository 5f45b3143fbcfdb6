// Cuts a text into the lines that are executed.
//
// A statement line ends at a line break, a '|' or a comment. One that ends in a backslash is joined
// with the next into a logical line.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/error.h"
#include "interp/parse/lexical.h"

// The next statement line at or behind `position`, without blanks around it. Empty at the end.
std::string_view ScanStatementExtent(Cursor position);

// Over all its pieces, with their backslashes.
constexpr size_t kMaxLineLength = 2049;

struct SourceLine {
    Cursor start = nullptr;  // Of its first piece, in the text.
    Cursor lastPiece = nullptr;
    char text[kMaxLineLength + 2];  // Ends in two NULs, for parsers that look one ahead.

    bool IsEndOfText() const { return text[0] == '\0'; }
};

// Reads the next logical line and moves the cursor to its end. It does so for one that is too long
// as well, whose text is then cut.
Error ReadSourceLine(Cursor& cursor, SourceLine& line);

// The same for the logical line at a position that stays where it is.
inline Error ReadSourceLineAt(Cursor position, SourceLine& line) {
    return ReadSourceLine(position, line);
}

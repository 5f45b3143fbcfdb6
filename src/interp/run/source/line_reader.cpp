#include "interp/run/source/line_reader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kEndOfFileMark = 0x1A;

constexpr auto kStopChars = [] {
    std::array<bool, 256> table{};
    for (const char c : {'\0', '\r', '\n', '"', ';', '|', '[', ']', kEndOfFileMark})
        table[c] = true;
    return table;
}();

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

Cursor SkipToStatement(Cursor position) {
    for (;; ++position) {
        if (*position == ';') position += std::strcspn(position, "\r\n");
        const char c = *position;
        if (!IsLineBreak(c) && !IsBlank(c) && c != '|' && c != ':') return position;
    }
}

// In `v'[1]'` or `a[i']'` the apostrophes transpose, and the bracket between them counts.
bool IsQuotedChar(Cursor stop, Cursor start) {
    if (stop == start || stop[-1] != '\'' || *stop == '\0' || stop[1] != '\'') return false;
    return *stop != ']' || IsCharLiteral(stop - 1, start);
}

// A ';' inside square brackets ends a matrix row, so it begins no comment.
Cursor FindStatementEnd(Cursor start, int& bracketDepth) {
    for (Cursor position = start;; ++position) {
        while (!kStopChars[static_cast<uint8_t>(*position)]) ++position;
        if (IsQuotedChar(position, start)) continue;
        if (*position == '"') {
            position = SkipStringLiteral(position);
            if (*position != '"') return position;
        } else if (*position == '[') {
            ++bracketDepth;
        } else if (*position == ']') {
            bracketDepth = std::max(bracketDepth - 1, 0);
        } else if (*position != ';' || bracketDepth == 0) {
            return position;
        }
    }
}

std::string_view ScanPiece(Cursor position, int& bracketDepth) {
    const Cursor start = SkipToStatement(position);
    Cursor end = FindStatementEnd(start, bracketDepth);
    while (end > start && IsBlank(end[-1])) --end;
    return {start, end};
}

}  // namespace

std::string_view ScanStatementExtent(Cursor position) {
    int bracketDepth = 0;
    return ScanPiece(position, bracketDepth);
}

Error ReadSourceLine(Cursor& cursor, SourceLine& line) {
    int bracketDepth = 0;
    size_t total = 0;
    size_t length = 0;
    for (bool continued = true; continued;) {
        const std::string_view piece = ScanPiece(cursor, bracketDepth);
        if (total == 0) line.start = piece.data();
        line.lastPiece = piece.data();
        cursor = piece.data() + piece.size();
        continued = piece.ends_with('\\');
        total += piece.size();
        length += piece.copy(line.text + length,
                             std::min(piece.size() - continued, kMaxLineLength - length));
    }
    line.text[length] = line.text[length + 1] = '\0';
    return total > kMaxLineLength ? Error::LineTooLong : Error::None;
}

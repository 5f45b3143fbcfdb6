/*
 * Reads RTF one plain character at a time; what follows a backslash decides whether it is
 * returned, decoded or skipped.
 */
#include "algorithms/text/rtf.h"

#include <algorithm>

#include "base/ascii.h"

namespace {

using namespace std::string_view_literals;

// These take what follows a backslash.

bool IsParagraphMark(std::string_view word) {
    // The name must end here, so "pard" is no mark; the sv literal keeps the NUL in the set.
    constexpr auto kMark = "par"sv;
    return word.starts_with(kMark) &&
           (word == kMark || " \\\r\0"sv.find(word[kMark.size()]) != word.npos);
}

constexpr size_t kHexEscapeLength = 3;

bool IsHexEscape(std::string_view word) {
    return word.size() >= kHexEscapeLength && word[0] == '\'' && IsHexDigit(word[1]) &&
           IsHexDigit(word[2]);
}

// Takes one closing blank along with the word: "b0 x" gives 3.
size_t ControlWordLength(std::string_view word) {
    const size_t end = std::min(word.find_first_of(" \r\0"sv), word.size());
    return end + word.substr(end).starts_with(' ');
}

}  // namespace

std::optional<char> RtfNextChar(std::string_view rtf, size_t& position) {
    while (position < rtf.size()) {
        const char c = rtf[position++];
        if (c == '{' || c == '}') continue;

        const std::string_view word = rtf.substr(position);
        // For a paragraph mark the backslash itself comes back, and later calls return "par"
        // letter by letter.
        if (c != '\\' || IsParagraphMark(word)) return c;
        if (IsHexEscape(word)) {
            position += kHexEscapeLength;
            return static_cast<char>(HexDigitValue(word[1]) * 16 + HexDigitValue(word[2]));
        }
        if (word.starts_with('\\') || word.starts_with('{') || word.starts_with('}')) {
            return rtf[position++];
        }
        position += ControlWordLength(word);
    }
    return std::nullopt;
}

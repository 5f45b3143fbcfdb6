#include "interp/parse/lexical.h"

#include <cstring>

namespace {

bool EndsOperand(char c) { return IsIdentifierChar(c) || c == ')' || c == ']' || c == '\''; }

Cursor FindQuoteInLine(Cursor text) { return text + std::strcspn(text, "\"\r\n"); }

}  // namespace

std::string_view DottedIdentifierAt(Cursor text) {
    Cursor end = text;
    while (IsIdentifierChar(*end) || *end == '.') ++end;
    return {text, end};
}

std::string_view NumberTextAt(Cursor text) {
    Cursor end = text;
    while (IsIdentifierChar(*end) || *end == '.' ||
           ((*end == '+' || *end == '-') && ToLower(end[-1]) == 'e')) {
        ++end;
    }
    return {text, end};
}

// A literal can be interrupted, by a doubled quote or by character codes: "one"/"two", "a"9"b".
Cursor SkipStringLiteral(Cursor openingQuote) {
    for (Cursor end = FindQuoteInLine(openingQuote + 1);;) {
        if (*end != '"') return end;
        Cursor resumed = end + 1;
        if (*resumed == '/' || IsDigit(*resumed)) resumed += std::strspn(resumed, "0123456789/,");
        if (*resumed != '"' || resumed[-1] == ',') return end;
        end = FindQuoteInLine(resumed + 1);
    }
}

bool IsCharLiteral(Cursor position, Cursor start) {
    return static_cast<uint8_t>(position[1]) >= ' ' && position[2] == '\'' &&
           (position == start || !EndsOperand(position[-1]));
}

Cursor FindClosingParen(Cursor inside, char separator) {
    int depth = 0;
    for (Cursor at = inside;; ++at) {
        switch (*at) {
            case '\0': return at;
            case '(':
            case '[': ++depth; break;
            case ')':
            case ']':
                if (depth-- == 0) return at;
                break;
            case '"':
                at = SkipStringLiteral(at);
                if (*at != '"') return at;
                break;
            case '\'':
                if (IsCharLiteral(at, inside)) at += 2;
                break;
            default:
                if (*at == separator && depth == 0) return at;
        }
    }
}

Cursor MatchBracket(Cursor opening) {
    const Cursor end = FindClosingParen(opening + 1);
    return *end == (*opening == '(' ? ')' : ']') ? end : nullptr;
}

Cursor ScanIndexedNameExtent(Cursor text) {
    Cursor end = text + IdentifierAt(text).size();
    while (end != text && *end == '[') {
        end = MatchBracket(end);
        if (!end) return nullptr;
        ++end;
    }
    return end;
}

Cursor ScanVarRefExtent(Cursor text) {
    Cursor end = ScanIndexedNameExtent(text);
    while (end && end != text && *end == '.') {
        if (end[1] == '[') {
            end = MatchBracket(end + 1);
            if (end) ++end;
        } else if (IsNameStart(end[1])) {
            end = ScanIndexedNameExtent(end + 1);
        } else {
            break;
        }
    }
    return end;
}

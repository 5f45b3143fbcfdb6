// The scanning primitives that all parsers share.
//
// There is no tokeniser: the parsers walk the macro text itself. A text is 8-bit, ends in a NUL
// and is never written to. A `Cursor` is a position in it that a parser moves past what it read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/ascii.h"

using Cursor = const char*;

inline constexpr auto kIdentifierChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 128; ++c) table[c] = IsLetter(c) || IsDigit(c);
    for (const uint8_t c : std::string_view("_@\xC4\xD6\xDC\xE4\xF6\xFC\xDF")) table[c] = true;
    return table;
}();

constexpr bool IsIdentifierChar(char c) { return kIdentifierChars[static_cast<uint8_t>(c)]; }
constexpr bool IsNameStart(char c) { return IsIdentifierChar(c) && !IsDigit(c); }

// Behind a name, one of these makes the name a function call: `sin x`, `Len "abc"`.
constexpr bool IsOperandStart(char c) {
    return IsIdentifierChar(c) || std::string_view("(\"!&#$?").find(c) != std::string_view::npos;
}

// Where a statement ends although the line may go on. (A comma can also end one.)
constexpr bool IsStatementEnd(char c) { return c == '\0' || c == ':' || c == '|'; }

constexpr Cursor AfterBlanks(Cursor text) {
    while (IsBlank(*text)) ++text;
    return text;
}

constexpr void SkipBlanks(Cursor& cursor) { cursor = AfterBlanks(cursor); }

// If the cursor stands at `c`, moves past it and the blanks behind it.
constexpr bool Accept(Cursor& cursor, char c) {
    if (*cursor != c) return false;
    cursor = AfterBlanks(cursor + 1);
    return true;
}

// The run of identifier characters that a text begins with; empty if there is none.
constexpr std::string_view IdentifierAt(Cursor text) {
    Cursor end = text;
    while (IsIdentifierChar(*end)) ++end;
    return {text, end};
}

// The same with dots counted in, as labels and method names have them.
std::string_view DottedIdentifierAt(Cursor text);

// All the characters that can belong to a number, and perhaps some more.
std::string_view NumberTextAt(Cursor text);

// From an opening double quote to the closing one, or to the end of the line if that comes first.
Cursor SkipStringLiteral(Cursor openingQuote);

// Whether the apostrophe at `position` opens a character literal such as ';'. Directly behind an
// operand it is the transposition operator instead. `start` is where the text begins.
bool IsCharLiteral(Cursor position, Cursor start);

// Scans the inside of a bracket, passing over literals and nested () and []. Stops at the closing
// bracket, at `separator` outside nested brackets, or at the end of the text.
Cursor FindClosingParen(Cursor inside, char separator = '\0');

// The partner of the '(' or '[' at `opening`; null if it has none.
Cursor MatchBracket(Cursor opening);

// The end of a name with its subscripts: `v`, `a[i][2]`. Null if a bracket is not closed.
Cursor ScanIndexedNameExtent(Cursor text);

// The same with members: `shapes[i].corner.x`.
Cursor ScanVarRefExtent(Cursor text);

// Where a caret goes: by characters, words and columns. A line end counts as one character.
#pragma once

#include "editor/model/document.h"

constexpr int kTabWidth = 8;

// The column behind a character that stands in `column`.
constexpr int NextColumn(int column, char c) {
    return c == '\t' ? column + kTabWidth - column % kTabWidth : column + 1;
}

int NextCharacter(const Document& document, int position);
int PreviousCharacter(const Document& document, int position);
int NextWord(const Document& document, int position);
int PreviousWord(const Document& document, int position);
Range WordAt(const Document& document, int position);

// The end of the line's indentation, or the start of the line when `position` is already there.
int HomePosition(const Document& document, int position);

int ColumnOf(const Document& document, int position);

// The boundary between characters of the line that lies nearest to the column.
int PositionAt(const Document& document, int line, double column);

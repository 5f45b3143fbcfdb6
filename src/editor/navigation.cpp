/*
 * Works out caret targets from a position and the bytes around it, and converts between positions
 * and display columns. Word movement passes over runs of one character kind inside a single line
 * and falls back to character movement at the line's edges, where a CR LF is crossed in one step.
 * Nothing here keeps state or changes the document.
 */
#include "editor/navigation.h"

#include "base/ascii.h"
#include "editor/lexer.h"

namespace {

enum class CharacterKind { Blank, Name, Punctuation };

CharacterKind KindOf(char c) {
    if (IsBlank(c)) return CharacterKind::Blank;
    return IsWordCharacter(c) ? CharacterKind::Name : CharacterKind::Punctuation;
}

// Passes over runs of like characters without leaving the line.
class LineWalker {
public:
    // The line end is left out, so no run crosses into the next line.
    LineWalker(const Document& document, int position)
        : document_(document), line_(document.LineContent(document.LineOf(position))) {}

    const Range& Line() const { return line_; }
    CharacterKind KindAt(int position) const { return KindOf(document_.At(position)); }

    int Forward(int position, CharacterKind kind) const {
        while (position < line_.end && KindAt(position) == kind) ++position;
        return position;
    }

    int Backward(int position, CharacterKind kind) const {
        while (position > line_.start && KindAt(position - 1) == kind) --position;
        return position;
    }

private:
    const Document& document_;
    Range line_;
};

// Positions outside the text are allowed, as PreviousCharacter asks about position - 2, which can
// be negative.
bool IsCrLfAt(const Document& document, int position) {
    return position >= 0 && position + 1 < document.Length() && document.At(position) == '\r' &&
           document.At(position + 1) == '\n';
}

}  // namespace

int NextCharacter(const Document& document, int position) {
    return document.Clamp(position + (IsCrLfAt(document, position) ? 2 : 1));
}

int PreviousCharacter(const Document& document, int position) {
    return document.Clamp(position - (IsCrLfAt(document, position - 2) ? 2 : 1));
}

int NextWord(const Document& document, int position) {
    const LineWalker walker(document, position);
    if (position >= walker.Line().end) return NextCharacter(document, position);
    // From 1 in "foo  bar" the name ends at 3 and the blanks at 5, where the next word begins.
    return walker.Forward(walker.Forward(position, walker.KindAt(position)), CharacterKind::Blank);
}

int PreviousWord(const Document& document, int position) {
    const LineWalker walker(document, position);
    if (position == walker.Line().start) return PreviousCharacter(document, position);
    position = walker.Backward(position, CharacterKind::Blank);
    if (position == walker.Line().start) return position;
    return walker.Backward(position, walker.KindAt(position - 1));
}

Range WordAt(const Document& document, int position) {
    const LineWalker walker(document, position);
    // A name on the left wins, so position 3 in "foo bar" gives {0, 3} and not the blank. At the
    // line end KindAt is not called, since there may be no byte to read.
    const bool besideName = walker.Backward(position, CharacterKind::Name) < position;
    const CharacterKind kind =
        besideName || position >= walker.Line().end ? CharacterKind::Name : walker.KindAt(position);
    return {walker.Backward(position, kind), walker.Forward(position, kind)};
}

int HomePosition(const Document& document, int position) {
    const LineWalker walker(document, position);
    const int indented = walker.Forward(walker.Line().start, CharacterKind::Blank);
    return position == indented ? walker.Line().start : indented;
}

int ColumnOf(const Document& document, int position) {
    const Range line = document.LineContent(document.LineOf(position));
    int column = 0;
    for (int i = line.start; i < position && i < line.end; ++i) {
        column = NextColumn(column, document.At(i));
    }
    return column;
}

int PositionAt(const Document& document, int line, double column) {
    const Range content = document.LineContent(line);
    int left = 0;
    for (int position = content.start; position < content.end; ++position) {
        const int right = NextColumn(left, document.At(position));
        // The nearer edge wins and a tie goes right: for a tab over columns 0 to 8, column 3 lies
        // before it and column 4 behind it.
        if (column - left < right - column) return position;
        left = right;
    }
    return content.end;
}

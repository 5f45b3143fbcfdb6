// Showing the text and the caret. Only the lines on the page are ever looked at.
#include <algorithm>

#include "editor/editor.h"
#include "editor/navigation.h"

namespace {

constexpr COLORREF kSelectionPaper = RGB(173, 214, 255);
constexpr COLORREF kUnfocusedSelectionPaper = RGB(208, 216, 228);
constexpr int kCaretWidth = 2;
constexpr char kControlCharacterMark = '\xA4';

// Neighbouring cells that look alike, drawn by one call.
struct Run {
    int column;
    TextStyle style;
    bool selected;
    std::string text;
};

char Glyph(char c) {
    if (c == '\t' || c == '\r' || c == '\n') return ' ';
    return static_cast<uint8_t>(c) < ' ' ? kControlCharacterMark : c;
}

// `selection` counts from the start of the line.
std::vector<Run> SplitIntoRuns(std::string_view text, const std::vector<TextStyle>& styles,
                               Range selection, Range columns) {
    std::vector<Run> runs;
    int column = 0;
    for (int i = 0; i < std::ssize(text) && column < columns.end; ++i) {
        const bool selected = selection.Contains(i);
        // One character can fill several cells: a tab in column 1 adds blanks for columns 1 to 7,
        // and the next character stands in column 8.
        for (const int next = NextColumn(column, text[i]); column < next; ++column) {
            // Columns left of the page are skipped but still counted, since the width of a tab
            // depends on where it begins.
            if (!columns.Contains(column)) continue;
            if (runs.empty() || runs.back().style != styles[i] ||
                runs.back().selected != selected) {
                runs.push_back({column, styles[i], selected});
            }
            runs.back().text += Glyph(text[i]);
        }
    }
    return runs;
}

}  // namespace

void Editor::Paint() {
    MeasureVisibleLines();
    {
        const BufferedPaint paint(window_);
        // Covers the room beside and below the text as well, in place of the erasing that
        // WM_ERASEBKGND leaves out.
        FillSolid(paint.Dc(), paint.Area(), styles_.LookOf(TextStyle::Base).paper);
        SetBkMode(paint.Dc(), TRANSPARENT);
        const int last =
            std::min(viewport_.LineAt(paint.Area().bottom), document_->LineCount() - 1);
        for (int line = viewport_.LineAt(paint.Area().top); line <= last; ++line) {
            PaintLine(paint.Dc(), line);
        }
    }
    PlaceCaret();
}

void Editor::PaintLine(HDC dc, int line) const {
    const Range content = document_->LineContent(line);
    // Added to a position this is 0 or 1, so even a CR LF contributes one byte, which Glyph turns
    // into a blank.
    const bool hasLineEnd = content.end < document_->WholeLine(line).end;
    // One blank stands for the line end, which can be selected too.
    const std::string text = document_->Text({content.start, content.end + hasLineEnd});
    // Can begin below 0 or end past the line when the selection spans several lines; Contains
    // copes with both.
    const Range selection{Selection().start - content.start, Selection().end - content.start};
    const int left = viewport_.Origin().column;
    // One column more than the page, for a cell that the right edge cuts.
    const Range columns{left, left + viewport_.PageColumns() + 1};

    const SIZE cell = styles_.Cell();
    // Fixed advances keep each byte in its cell, whatever widths the style's font has.
    const std::vector<int> advances(columns.Length(), cell.cx);
    // The colour depends on the focus, so gaining or losing it has to repaint the page.
    const COLORREF selected = GetFocus() == window_ ? kSelectionPaper : kUnfocusedSelectionPaper;
    for (const Run& run : SplitIntoRuns(text, lexer_.StyleLine(text), selection, columns)) {
        const Look& look = styles_.LookOf(run.style);
        const auto [x, y] = viewport_.CornerOf({run.column, line});
        const int length = static_cast<int>(run.text.size());
        const RECT box{x, y, x + length * cell.cx, y + cell.cy};
        const ScopedSelect font(dc, styles_.Font(run.style));
        SetTextColor(dc, look.ink);
        SetBkColor(dc, run.selected ? selected : look.paper);
        ExtTextOutA(dc, x, y, ETO_OPAQUE, &box, run.text.data(), length, advances.data());
    }
}

void Editor::Refresh() {
    InvalidateRect(window_, nullptr, FALSE);
    MeasureVisibleLines();
    PlaceCaret();
}

// widestLine_ only grows here, and only from lines that have been on the page, so a long line
// further down widens the scroll range once it comes into view.
void Editor::MeasureVisibleLines() {
    const int first = viewport_.Origin().line;
    const int end = std::min(first + viewport_.PageLines() + 1, document_->LineCount());
    for (int line = first; line < end; ++line) {
        widestLine_ = std::max(widestLine_, ColumnOf(*document_, document_->LineContent(line).end));
    }
    viewport_.SetExtent(widestLine_, document_->LineCount());
}

// A new caret starts hidden, hence ShowCaret. Without the focus none is made, as the windows of a
// thread share one caret. The height is taken from the cell at this moment, so a changed font
// needs another call.
void Editor::MakeCaret() const {
    if (GetFocus() != window_) return;
    CreateCaret(window_, nullptr, kCaretWidth, styles_.Cell().cy);
    PlaceCaret();
    ShowCaret(window_);
}

void Editor::PlaceCaret() const {
    if (GetFocus() != window_) return;
    const POINT corner = viewport_.CornerOf(CellOf(caret_));
    // Centres the caret on the boundary between two cells.
    SetCaretPos(corner.x - kCaretWidth / 2, corner.y);
}

// The keys of the control.
//
// Enter, Tab and Backspace act when they go down, and their characters are ignored. A window
// that subclasses the control can thus hold back the key and still see the character.
#include <algorithm>

#include "editor/editor.h"
#include "editor/navigation.h"

namespace {

constexpr char kDeleteCharacter = 0x7F;  // what Ctrl+Backspace types

bool IsDown(int key) { return GetKeyState(key) < 0; }

std::string Indented(const std::string& line) {
    return line.find_first_not_of("\r\n") == line.npos ? line : '\t' + line;
}

std::string Unindented(const std::string& line) {
    size_t length = 0;
    for (int column = 0; column < kTabWidth && IsBlank(line[length]); ++length) {
        column = NextColumn(column, line[length]);
    }
    return line.substr(length);
}

}  // namespace

void Editor::OnCharacter(char c) {
    if (static_cast<uint8_t>(c) < ' ' || c == kDeleteCharacter) return;
    Replace(Selection(), {&c, 1}, EditKind::Typing);
}

void Editor::OnKeyDown(WPARAM key) {
    if (IsDown(VK_MENU)) return;  // AltGr arrives as Ctrl+Alt and types a character
    const bool control = IsDown(VK_CONTROL);
    const bool shift = IsDown(VK_SHIFT);
    if (OnMovementKey(key, control, shift)) return;
    if (control) return OnShortcut(key, shift);
    switch (key) {
        case VK_RETURN: return Replace(Selection(), "\r\n");
        case VK_TAB: return OnTab(shift);
        case VK_BACK: return EraseTo(PreviousCharacter(*document_, caret_));
        case VK_DELETE: return shift ? Cut() : EraseTo(NextCharacter(*document_, caret_));
        case VK_INSERT: return shift ? Paste() : void();
    }
}

void Editor::OnShortcut(WPARAM key, bool shift) {
    switch (key) {
        case 'A': return Select(0, document_->Length());
        case 'C':
        case VK_INSERT: return Copy();
        case 'V': return Paste();
        case 'X': return Cut();
        case 'Y': return Redo();
        case 'Z': return shift ? Redo() : Undo();
        case VK_BACK: return EraseTo(PreviousWord(*document_, caret_));
        case VK_DELETE: return EraseTo(NextWord(*document_, caret_));
    }
}

bool Editor::OnMovementKey(WPARAM key, bool control, bool shift) {
    const Document& text = *document_;
    const bool leavesSelection = !Selection().Empty() && !shift && !control;
    switch (key) {
        case VK_LEFT: {
            const auto step = control ? PreviousWord : PreviousCharacter;
            MoveCaret(leavesSelection ? Selection().start : step(text, caret_), shift);
            return true;
        }
        case VK_RIGHT: {
            const auto step = control ? NextWord : NextCharacter;
            MoveCaret(leavesSelection ? Selection().end : step(text, caret_), shift);
            return true;
        }
        case VK_HOME: MoveCaret(control ? 0 : HomePosition(text, caret_), shift); return true;
        case VK_END:
            MoveCaret(control ? text.Length() : text.LineContent(text.LineOf(caret_)).end, shift);
            return true;
        case VK_UP:
        case VK_DOWN: {
            const int lines = key == VK_UP ? -1 : 1;
            control ? viewport_.ScrollBy(0, lines) : MoveByLines(lines, shift);
            return true;
        }
        case VK_PRIOR:
        case VK_NEXT: {
            const int lines = key == VK_PRIOR ? -viewport_.PageLines() : viewport_.PageLines();
            viewport_.ScrollBy(0, lines);
            MoveByLines(lines, shift);
            return true;
        }
        default: return false;
    }
}

void Editor::MoveByLines(int lines, bool extend) {
    const Cell cell = CellOf(caret_);
    const int column = wantedColumn_.value_or(cell.column);
    const int line = std::clamp(cell.line + lines, 0, document_->LineCount() - 1);
    MoveCaret(PositionAt(*document_, line, column), extend);
    wantedColumn_ = column;
}

void Editor::EraseTo(int position) {
    if (!Selection().Empty()) return Replace(Selection(), "");
    Replace({std::min(position, caret_), std::max(position, caret_)}, "", EditKind::Erasing);
}

// Within a line Tab is a character. Over several lines it shifts them, as Shift+Tab always does.
void Editor::OnTab(bool backward) {
    const Range selection = Selection();
    const int first = document_->LineOf(selection.start);
    const bool withinLine = first == document_->LineOf(selection.end);
    if (withinLine && !backward) return Replace(selection, "\t", EditKind::Typing);

    const int last = withinLine ? first : document_->LineOf(selection.end - 1);
    std::string shifted;
    for (int line = first; line <= last; ++line) {
        shifted += (backward ? Unindented : Indented)(document_->Text(document_->WholeLine(line)));
    }
    const Range block{document_->WholeLine(first).start, document_->WholeLine(last).end};
    const int growth = static_cast<int>(shifted.size()) - block.Length();
    if (growth == 0) return;

    const Change change = *document_->Replace(block, shifted, EditKind::Single);
    const int caret = withinLine ? std::max(caret_ + growth, block.start) : change.inserted.end;
    Publish(change, withinLine ? caret : block.start, caret);
}

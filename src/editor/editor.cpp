#include "editor/editor.h"

#include <algorithm>

#include "editor/clipboard.h"
#include "editor/navigation.h"

namespace {

// Every control of the process, so that an edit reaches all that show its document.
std::vector<Editor*> g_Editors;

std::string WithCrLf(std::string_view text) {
    std::string result;
    char previous = '\0';
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            result += c;
        } else if (c == '\r' || previous != '\r') {
            result += "\r\n";
        }
        previous = c;
    }
    return result;
}

void NotifyParentOfChange(HWND window) {
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), EN_CHANGE),
                 reinterpret_cast<LPARAM>(window));
}

}  // namespace

Editor::Editor(HWND window) : window_(window) { g_Editors.push_back(this); }

Editor::~Editor() { std::erase(g_Editors, this); }

Range Editor::Selection() const { return {std::min(anchor_, caret_), std::max(anchor_, caret_)}; }

Cell Editor::CellOf(int position) const {
    return {ColumnOf(*document_, position), document_->LineOf(position)};
}

void Editor::Select(int anchor, int caret) {
    wantedColumn_.reset();
    if (anchor == anchor_ && caret == caret_) return;
    if (anchor != caret || anchor_ != caret_) InvalidateRect(window_, nullptr, FALSE);
    anchor_ = anchor;
    caret_ = caret;
    document_->History().EndRun();
    PlaceCaret();
}

void Editor::MoveCaret(int position, bool extend) {
    Select(extend ? anchor_ : position, position);
    RevealCaret();
}

void Editor::RevealCaret() {
    viewport_.Reveal(CellOf(caret_));
    PlaceCaret();
}

void Editor::Replace(Range range, std::string_view text, EditKind kind) {
    if (const auto change = document_->Replace(range, text, kind)) {
        Publish(*change, change->inserted.end, change->inserted.end);
    }
}

void Editor::SetText(std::string_view text) {
    widestLine_ = 0;
    if (const auto change = document_->Replace({0, document_->Length()}, text, EditKind::Single)) {
        Publish(*change, 0, 0);
    }
}

void Editor::Undo() {
    if (const auto change = document_->Undo()) {
        Publish(*change, change->inserted.end, change->inserted.end);
    }
}

void Editor::Redo() {
    if (const auto change = document_->Redo()) {
        Publish(*change, change->inserted.end, change->inserted.end);
    }
}

void Editor::Copy() const {
    if (!Selection().Empty()) WriteClipboardText(window_, document_->Text(Selection()));
}

// Text that did not reach the clipboard stays where it is.
void Editor::Cut() {
    if (Selection().Empty()) return;
    if (WriteClipboardText(window_, document_->Text(Selection()))) Replace(Selection(), "");
}

void Editor::Paste() {
    if (const auto text = ReadClipboardText(window_)) Replace(Selection(), WithCrLf(*text));
}

void Editor::ShowDocument(std::shared_ptr<Document> document) {
    document_ = std::move(document);
    anchor_ = caret_ = widestLine_ = 0;
    drag_.reset();
    viewport_.ScrollTo({});
    Refresh();
}

// The parents hear of a change last, because they may answer with further edits or by closing.
void Editor::Publish(const Change& change, int anchor, int caret) {
    std::vector<HWND> changed;
    for (Editor* editor : g_Editors) {
        if (editor->document_ != document_) continue;
        editor->Follow(change);
        changed.push_back(editor->window_);
    }
    anchor_ = anchor;
    caret_ = caret;
    RevealCaret();
    for (const HWND window : changed) NotifyParentOfChange(window);
}

void Editor::Follow(const Change& change) {
    if (change.withinLine && Selection().Empty()) {
        viewport_.InvalidateLine(document_->LineOf(change.inserted.start));
    } else {
        InvalidateRect(window_, nullptr, FALSE);
    }
    anchor_ = change.Follow(anchor_);
    caret_ = change.Follow(caret_);
    wantedColumn_.reset();
    if (drag_) drag_->origin = {anchor_, anchor_};
    MeasureVisibleLines();
    PlaceCaret();
}

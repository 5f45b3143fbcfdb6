#include "ide/windows/text_view.h"

#include <algorithm>
#include <cstring>

#include "base/scoped.h"
#include "ide/framework/documents/document.h"
#include "ide/windows/syntax_colours.h"
#include "platform/files/program_folders.h"
#include "platform/gui/edit_messages.h"
#include "platform/handle.h"

namespace {

constexpr DWORD kStyle = WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                         ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr WPARAM kMaxEditLength = 0x4000000;

ModuleHandle g_EditingControl;

}  // namespace

void LoadEditingControl() {
    g_EditingControl.Reset(LoadLibraryA((g_ProgramDir + kEditorLibrary).c_str()));
}

bool HasEditingControl() { return static_cast<bool>(g_EditingControl); }

TextView::TextView() : DocumentView(HasEditingControl() ? kEditorWindowClass : "EDIT", kStyle) {
    Map(this).Reflected(EN_CHANGE, &TextView::OnControlChanged);
}

bool TextView::OnCreate() {
    if (HasEditingControl()) {
        SetupSyntaxColours(*this);
    } else {
        Send(WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT), TRUE);
        Send(EM_LIMITTEXT, kMaxEditLength);
    }
    return true;
}

// All the views of a document show one text. Our control can share it; EDIT controls get copies.
void TextView::OnInitialUpdate() {
    const auto& first = static_cast<const TextView&>(*GetDocument()->Views().front());
    if (&first == this) return;
    if (!HasEditingControl()) return first.CopyTextTo(*this);
    Send(SCI_SETDOCPOINTER, 0, first.Send(SCI_GETDOCPOINTER));
}

void TextView::OnControlChanged() {
    if (!HasEditingControl() && !receivingCopy_) {
        for (DocumentView* view : GetDocument()->Views()) {
            if (view != this) CopyTextTo(static_cast<TextView&>(*view));
        }
    }
    OnEditChange();
}

void TextView::CopyTextTo(TextView& other) const {
    const ScopedValue receiving(other.receivingCopy_, true);
    const Selection selection = other.GetSelection();
    const LRESULT topLine = other.Send(EM_GETFIRSTVISIBLELINE);
    other.SetText(Text());
    other.SetModified(IsModified());
    other.Send(EM_SETSEL, selection.start, selection.end);
    other.Send(EM_LINESCROLL, 0, topLine - other.Send(EM_GETFIRSTVISIBLELINE));
    other.OnCaretMoved();
}

std::string TextView::Line(int line) const {
    if (line < 0 || line >= LineCount()) return {};
    std::string text;
    if (HasEditingControl()) {
        text.resize(Send(SCI_LINELENGTH, line));
        Send(SCI_GETLINE, line, text.data());
    } else {
        // The control takes the size of the buffer from its first two bytes.
        const auto size = static_cast<WORD>(
            std::clamp<LRESULT>(Send(EM_LINELENGTH, LineStart(line)), sizeof(WORD), UINT16_MAX));
        text.resize(size);
        std::memcpy(text.data(), &size, sizeof size);
        text.resize(Send(EM_GETLINE, line, text.data()));
    }
    return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

int TextView::LineOfOffset(int offset) const {
    return static_cast<int>(Send(EM_LINEFROMCHAR, offset));
}

int TextView::LineStart(int line) const {
    return line < LineCount() ? static_cast<int>(Send(EM_LINEINDEX, line)) : Length();
}

SourceEditor::Selection TextView::GetSelection() const {
    Selection selection;
    Send(EM_GETSEL, &selection.start, &selection.end);
    return selection;
}

void TextView::Select(Selection selection) {
    Send(EM_SETSEL, selection.start, selection.end);
    Send(EM_SCROLLCARET);
    OnCaretMoved();
}

void TextView::MoveCaret(int offset) { Select({offset, offset}); }

void TextView::ScrollToLine(int line) {
    Send(EM_SETSEL, LineStart(line), LineStart(line));
    Send(EM_SCROLLCARET);
}

bool TextView::HasSelection() const {
    const Selection selection = GetSelection();
    return selection.start != selection.end;
}

std::string TextView::SelectedText() const {
    const Selection selection = GetSelection();
    const int line = LineOfOffset(selection.start);
    const std::string text = Line(line);
    const size_t column = std::min<size_t>(selection.start - LineStart(line), text.size());
    return text.substr(column, selection.end - selection.start);
}

std::optional<int> TextView::OffsetAt(POINT point) const {
    if (HasEditingControl()) {
        constexpr int kPointerOffset = 2;
        const auto offset = Send(SCI_POSITIONFROMPOINTCLOSE, point.x - kPointerOffset, point.y);
        return offset < 0 ? std::nullopt : std::optional<int>(offset);
    }
    const auto answer = static_cast<int>(Send(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
    if (answer == -1) return std::nullopt;
    // The answer holds only sixteen bits of the offset, which is not far behind the top line.
    const int top = LineStart(static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)));
    return top + static_cast<WORD>(LOWORD(answer) - top);
}

void TextView::ReplaceSelection(const std::string& text) {
    Send(EM_REPLACESEL, TRUE, text.c_str());
    OnCaretMoved();
}

// An EDIT control does not report this change.
bool TextView::ReplaceWholeText(const std::string& text) {
    if (!SetText(text)) return false;
    OnControlChanged();
    return true;
}

bool TextView::IsModified() const {
    return HasEditingControl() ? Send(SCI_GETMODIFY) : Send(EM_GETMODIFY);
}

void TextView::SetModified(bool modified) const {
    if (HasEditingControl() && !modified) Send(SCI_SETSAVEPOINT);
    Send(EM_SETMODIFY, modified);
}

bool TextView::CanRedo() const { return HasEditingControl() && Send(SCI_CANREDO); }

void TextView::Redo() const { Send(SCI_REDO); }

void TextView::EmptyUndoBuffer() const {
    HasEditingControl() ? Send(SCI_EMPTYUNDOBUFFER) : Send(EM_EMPTYUNDOBUFFER);
}

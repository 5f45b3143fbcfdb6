// The messages by which a program works the control.
#include <algorithm>

#include "editor/editor.h"

namespace {

std::string_view TextArgument(LPARAM lParam) {
    return lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
}

// Returns the number of bytes copied, or the number needed when the buffer is null. No terminating
// zero is added and the buffer must hold the whole text; WM_GETTEXT therefore cuts the text and
// sets the zero itself.
LRESULT CopyOut(const std::string& text, LPARAM buffer) {
    return buffer != 0 ? text.copy(reinterpret_cast<char*>(buffer), text.size()) : text.size();
}

// The 16-bit halves of the answer cannot hold every position; the pointers can.
LRESULT ReportSelection(Range selection, WPARAM start, LPARAM end) {
    if (start != 0) *reinterpret_cast<DWORD*>(start) = selection.start;
    if (end != 0) *reinterpret_cast<DWORD*>(end) = selection.end;
    // Both halves must fit: a selection of {10, 70000} gives -1, while an end of 65535 still goes
    // into the upper half.
    return selection.end > UINT16_MAX ? -1 : MAKELRESULT(selection.start, selection.end);
}

// Changes one property of one style. An unknown message or a style number outside the table gives
// false, and OnStyleMessage then leaves the message unanswered.
bool AlterLook(StyleSheet& styles, UINT message, WPARAM number, LPARAM value) {
    if (number >= StyleSheet::kCount) return false;
    const auto style = static_cast<TextStyle>(number);
    switch (message) {
        case SCI_STYLESETFORE: styles.Alter(style).ink = static_cast<COLORREF>(value); break;
        case SCI_STYLESETBACK: styles.Alter(style).paper = static_cast<COLORREF>(value); break;
        case SCI_STYLESETBOLD: styles.Alter(style).bold = value != 0; break;
        case SCI_STYLESETSIZE: styles.Alter(style).points = static_cast<int>(value); break;
        case SCI_STYLESETFONT: styles.Alter(style).face = TextArgument(value); break;
        default: return false;
    }
    return true;
}

}  // namespace

// Offers the message to one group after another until one answers. An empty Answer means unknown,
// so a returned 0 ends the search too; what no group knows goes to DefWindowProcA.
LRESULT Editor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    Answer answer = OnWindowMessage(message, wParam, lParam);
    if (!answer) answer = OnMouseMessage(message, wParam, lParam);
    if (!answer) answer = OnTextMessage(message, wParam, lParam);
    if (!answer) answer = OnPositionMessage(message, wParam, lParam);
    if (!answer) answer = OnCommandMessage(message);
    if (!answer) answer = OnStyleMessage(message, wParam, lParam);
    return answer ? *answer : DefWindowProcA(window_, message, wParam, lParam);
}

// Cases that return are finished; those that break can change what the page shows and share the
// Refresh at the end.
Editor::Answer Editor::OnWindowMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_PAINT: Paint(); return 0;
        // Reports the background as erased, because Paint fills the whole area itself; erasing it
        // beforehand would flicker.
        case WM_ERASEBKGND: return TRUE;
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN: OnKeyDown(wParam); return 0;
        case WM_CHAR: OnCharacter(static_cast<char>(wParam)); return 0;
        case WM_SIZE: break;
        case WM_SETFOCUS: MakeCaret(); break;
        case WM_KILLFOCUS: DestroyCaret(); break;
        case WM_HSCROLL: viewport_.OnScrollBar(SB_HORZ, LOWORD(wParam)); break;
        case WM_VSCROLL: viewport_.OnScrollBar(SB_VERT, LOWORD(wParam)); break;
        case WM_MOUSEWHEEL: viewport_.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam)); break;
        default: return std::nullopt;
    }
    Refresh();
    return 0;
}

Editor::Answer Editor::OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: SetText(TextArgument(lParam)); return TRUE;
        case WM_GETTEXTLENGTH: return document_->Length();
        case WM_GETTEXT: {
            if (wParam == 0 || lParam == 0) return 0;
            // wParam counts the terminating zero: with room for 10 and a text of 25 bytes, length
            // is 9, the zero goes to index 9 and the answer is 9.
            const int length = static_cast<int>(std::min<WPARAM>(wParam - 1, document_->Length()));
            reinterpret_cast<char*>(lParam)[length] = '\0';
            return CopyOut(document_->Text({0, length}), lParam);
        }
        case EM_REPLACESEL: Replace(Selection(), TextArgument(lParam)); return 0;
        case EM_CANUNDO: return document_->History().CanUndo();
        case SCI_CANREDO: return document_->History().CanRedo();
        case SCI_GETMODIFY: return document_->History().IsModified();
        case SCI_LINELENGTH: return LineOrNothing(wParam).Length();
        case SCI_GETLINE: return CopyOut(document_->Text(LineOrNothing(wParam)), lParam);
        case SCI_FINDTEXT:
            return Find(*reinterpret_cast<TextToFind*>(lParam), wParam & kFindMatchCase);
        // The bare address carries no ownership and stays valid only while some owner keeps the
        // document.
        case SCI_GETDOCPOINTER: return reinterpret_cast<LRESULT>(document_.get());
        case SCI_SETDOCPOINTER:
            // shared_from_this joins the existing owners, so the address must be that of a live
            // Document held by a shared_ptr. Null gives a new, empty document.
            ShowDocument(lParam != 0 ? reinterpret_cast<Document*>(lParam)->shared_from_this()
                                     : std::make_shared<Document>());
            return 0;
        default: return std::nullopt;
    }
}

// As in an EDIT control, a negative line or position stands for that of the selection.
Editor::Answer Editor::OnPositionMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto first = static_cast<int>(wParam);
    const auto second = static_cast<int>(lParam);
    switch (message) {
        case EM_GETSEL: return ReportSelection(Selection(), wParam, lParam);
        case EM_SETSEL: SetSelection(first, second); return 0;
        case EM_GETLINECOUNT: return document_->LineCount();
        case EM_LINEFROMCHAR:
            return document_->LineOf(first < 0 ? Selection().start : document_->Clamp(first));
        case EM_LINEINDEX:
            // A negative line passes this test and stands for the caret's line below.
            if (first >= document_->LineCount()) return kNoPosition;
            return document_->WholeLine(first < 0 ? document_->LineOf(caret_) : first).start;
        case SCI_POSITIONFROMPOINTCLOSE: return PositionUnder({first, second});
        default: return std::nullopt;
    }
}

// These take no arguments and answer TRUE. The context menu sends its commands here, apart from
// EM_SETSEL, so a new menu item needs a case that can ignore wParam and lParam.
Editor::Answer Editor::OnCommandMessage(UINT message) {
    switch (message) {
        case WM_CUT: Cut(); break;
        case WM_COPY: Copy(); break;
        case WM_PASTE: Paste(); break;
        case WM_CLEAR: Replace(Selection(), ""); break;
        case WM_UNDO: Undo(); break;
        case SCI_REDO: Redo(); break;
        case EM_SCROLLCARET: RevealCaret(); break;
        case SCI_SETSAVEPOINT: document_->History().MarkSaved(); break;
        case SCI_EMPTYUNDOBUFFER: document_->History().Clear(); break;
        default: return std::nullopt;
    }
    return TRUE;
}

Editor::Answer Editor::OnStyleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case SCI_SETLEXER: lexer_.Enable(wParam == kMacroLexer); break;
        case SCI_STYLECLEARALL: styles_.CopyBaseToAll(); break;
        case SCI_SETKEYWORDS:
            lexer_.SetKeywords(static_cast<KeywordSet>(wParam), TextArgument(lParam));
            break;
        default:
            if (!AlterLook(styles_, message, wParam, lParam)) return std::nullopt;
    }
    // A new font or size can change the cell height, and the caret is as tall as a cell, so it is
    // made anew before the page is redrawn.
    MakeCaret();
    Refresh();
    return 0;
}

// The comparison is unsigned, so a line of -1 becomes huge and gives the empty range, like any
// line past the last.
Range Editor::LineOrNothing(WPARAM line) const {
    if (line >= static_cast<WPARAM>(document_->LineCount())) return {};
    return document_->WholeLine(static_cast<int>(line));
}

// A negative anchor drops the selection at the caret, and a negative caret extends it to the end
// of the text, so (0, -1) selects everything. Only two real positions lead to RevealCaret.
void Editor::SetSelection(int anchor, int caret) {
    if (anchor < 0) return Select(caret_, caret_);
    if (caret < 0) return Select(document_->Clamp(anchor), document_->Length());
    Select(document_->Clamp(anchor), document_->Clamp(caret));
    RevealCaret();
}

// The order of from and to sets the direction: from 50 to 10 searches {10, 50} backward and finds
// the last match there. The found positions are written only on success.
int Editor::Find(TextToFind& request, bool matchCase) const {
    const std::string_view pattern = request.text ? request.text : "";
    const Range range{document_->Clamp(std::min(request.from, request.to)),
                      document_->Clamp(std::max(request.from, request.to))};
    const auto found = document_->Find(pattern, range, request.from > request.to, matchCase);
    if (!found) return kNoPosition;
    request.foundStart = *found;
    request.foundEnd = *found + static_cast<int>(pattern.size());
    return *found;
}

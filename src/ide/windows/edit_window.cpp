/*
 * Connects an editor view with its document, its frame, the Edit menu and the state of a run. The
 * constructor maps the messages, and OnInput lets the control act before the frame's title is
 * refreshed with the caret's place. Creation, activation and focus each make this the current
 * window. PostNcDestroy takes it out of the table again and hands the find dialog to the window
 * that is then current.
 */
#include "ide/windows/edit_window.h"

#include "base/numbers/number_text.h"
#include "ide/framework/common_dialogs.h"
#include "ide/resource_ids.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/console/console.h"
#include "ide/windows/context_menu.h"
#include "ide/windows/find_replace.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/window_table.h"
#include "interp/run/debugger/editor_commands.h"
#include "platform/gui/painting.h"

namespace {

// After a no-break space.
const char* RunStateWord() {
    if (!g_Run.flags.Any(Run::Pause | Run::Tracing)) return "\xA0Run";
    return g_Run.flags.Has(Run::PausedAtEnd) ? "\xA0Stop" : "\xA0Step";
}

}  // namespace

EditWindow::EditWindow() {
    Map(this)
        .Message(WM_SETFOCUS, &EditWindow::OnSetFocus)
        .Message(WM_KEYDOWN, &EditWindow::OnKeyDown)
        .Message(WM_CHAR, &EditWindow::OnChar)
        .Message(WM_LBUTTONDOWN, &EditWindow::OnInput)
        .Message(WM_LBUTTONUP, &EditWindow::OnInput)
        .Message(WM_LBUTTONDBLCLK, [this] { Select(WordAtCaret(*this).range); })
        .Message(WM_RBUTTONUP,
                 [this](const WindowMessage& up) { ShowContextMenu(*this, MousePoint(up.lParam)); })
        .Registered(FINDMSGSTRINGA, [this] { OnFindReplaceCmd(*this); });
    MapEditMenu();
}

void EditWindow::MapEditMenu() {
    // The test is copied into the update handler, which outlives this function, and runs at each
    // update, so that an item follows the present state of the text.
    const auto map = [this](UINT id, auto action, auto isPossible) {
        Map(this).Command(id, action).Update(id, [=](CommandState& item) {
            item.enabled = isPossible();
        });
    };
    const auto send = [this](UINT message) { return [=, this] { Send(message); }; };
    const auto hasText = [this] { return Length() > 0; };
    const auto hasSelection = [this] { return HasSelection(); };
    const auto canRepeat = [this] { return CanFindAgain(*this); };

    map(IDM_EDIT_UNDO, send(WM_UNDO), [this] { return CanUndo(); });
    map(IDM_EDIT_REDO, &EditWindow::Redo, [this] { return CanRedo(); });
    map(IDM_EDIT_CUT, send(WM_CUT), hasSelection);
    map(IDM_EDIT_COPY, send(WM_COPY), hasSelection);
    map(IDM_EDIT_PASTE, send(WM_PASTE), [] { return IsClipboardFormatAvailable(CF_TEXT); });
    map(IDM_EDIT_DELETE, send(WM_CLEAR), hasSelection);
    map(
        IDM_EDIT_SELECT_ALL, [this] { Send(EM_SETSEL, 0, -1); }, hasText);
    map(
        IDM_EDIT_FIND, [this] { OpenFindDialog(*this, FindDialog::Find); }, hasText);
    map(
        IDM_EDIT_REPLACE, [this] { OpenFindDialog(*this, FindDialog::Replace); }, hasText);
    map(
        IDM_EDIT_FIND_NEXT, [this] { FindAgain(*this, Direction::Down); }, canRepeat);
    map(
        IDM_EDIT_FIND_PREVIOUS, [this] { FindAgain(*this, Direction::Up); }, canRepeat);
}

bool EditWindow::OnCreate() {
    SetCurrentEditWindow(*this);
    return TextView::OnCreate();
}

void EditWindow::PostNcDestroy() {
    // Forgotten first, so that CurrentEditWindow() below no longer yields this window. References
    // expire while the object is still whole, and no member is used after the base call. With no
    // window left, the find dialog gets null and is destroyed.
    ForgetEditWindow(*this);
    ExpireReferences();
    TextView::PostNcDestroy();
    RetargetFindDialog(CurrentEditWindow());
}

TextDocument& EditWindow::Document() const { return static_cast<TextDocument&>(*GetDocument()); }

EditorFrame& EditWindow::Frame() const { return static_cast<EditorFrame&>(*GetParentFrame()); }

std::string EditWindow::Path() const {
    const std::string& path = Document().GetPathName();
    // A document without a file has no path, so its title stands in for one.
    return path.empty() ? Document().GetTitle() : path;
}

void EditWindow::Activate(bool takeFocus) {
    if (!Handle()) return;
    Frame().ActivateFrame();
    // Set here as well as in OnSetFocus, because without takeFocus the focus need not come to this
    // window. RaiseBesideWork counts on that.
    SetCurrentEditWindow(*this);
    if (takeFocus) SetFocus(Handle());
}

void EditWindow::AutoSaveMacro(std::string_view text) { Document().AutoSave(text); }

std::string EditWindow::FormatCaretStatus() const {
    const int caret = Caret();
    const int line = LineOfOffset(caret);
    // Offsets count from 0 and the title from 1: a caret four characters into the line with index
    // 11 shows as "12-05".
    return Format("%s  %d-%02d%s", Document().IsModified() ? " *" : " ", line + 1,
                  caret - LineStart(line) + 1,
                  g_Run.IsMacroRunning() && g_Run.editor.Get() == this ? RunStateWord() : "");
}

void EditWindow::OnEditChange() {
    Document().NoteChange();
    OnCaretMoved();
}

void EditWindow::OnCaretMoved() {
    // Frame() may be used only while the window is open, so a notice that comes without a handle
    // is passed over.
    if (Handle()) Frame().OnUpdateFrameTitle();
}

void EditWindow::OnInput(const WindowMessage& message) {
    // The control has to act first, or the title would show the caret's old place.
    Default(message);
    OnCaretMoved();
}

void EditWindow::OnSetFocus(const WindowMessage& message) {
    Default(message);
    SetCurrentEditWindow(*this);
    RetargetFindDialog(this);
}

// Our control breaks the line when Enter goes down, which is too early for a console.
void EditWindow::OnKeyDown(const WindowMessage& message) {
    // Holding back the key does not hold back its character: TranslateMessage posts WM_CHAR before
    // the key message is dispatched, and OnChar then gives it to the console.
    if (message.wParam != VK_RETURN || !Document().IsConsole()) OnInput(message);
}

void EditWindow::OnChar(const WindowMessage& message) {
    // A character that the console has handled must not reach the control, which would type it as
    // well.
    if (!HandleConsoleKey(*this, static_cast<char>(message.wParam))) OnInput(message);
}

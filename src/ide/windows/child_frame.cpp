/*
 * Gives an editor frame its number on creation and keeps its place under a name made from it, such
 * as "Child3". Moves and resizes are saved once the number is set. If NextWindowNumber yields 0,
 * nothing is restored and OnCreate returns false.
 */
#include "ide/windows/child_frame.h"

#include "ide/window_positions.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/window_table.h"

EditorFrame::EditorFrame() {
    Map(this).Message(WM_WINDOWPOSCHANGED, &EditorFrame::OnWindowPosChanged);
}

bool EditorFrame::OnCreate() {
    number_ = NextWindowNumber();
    if (number_ != 0) RestoreWindowPos(Handle(), PositionName());
    return number_ != 0;
}

void EditorFrame::GiveUpFixedNumber() {
    if (IsOrdinaryWindowNumber(number_)) return;
    // With no new number to be had, the frame keeps the old one, and its place is saved under the
    // old name.
    if (const int number = NextWindowNumber()) number_ = number;
    SaveWindowPos(Handle(), PositionName());
}

std::string EditorFrame::FrameTitle() const {
    return DocumentTitle() + static_cast<EditWindow*>(GetActiveView())->FormatCaretStatus();
}

std::string EditorFrame::PositionName() const { return "Child" + std::to_string(number_); }

void EditorFrame::OnWindowPosChanged(const WindowMessage& message) {
    if (number_ != 0 && HasMovedOrResized(message.lParam)) SaveWindowPos(Handle(), PositionName());
    Default(message);
}

// The focus does not follow while another window of the program, or another program, is active.
void EditorFrame::OnActivated() {
    if (auto* view = static_cast<EditWindow*>(GetActiveView())) SetCurrentEditWindow(*view);
}

#include "ide/windows/child_frame.h"

#include "ide/window_positions.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/window_table.h"

CChildFrame::CChildFrame() {
    Map(this).Message(WM_WINDOWPOSCHANGED, &CChildFrame::OnWindowPosChanged);
}

bool CChildFrame::OnCreate() {
    number_ = NextWindowNumber();
    if (number_ != 0) RestoreWindowPos(Handle(), PositionName());
    return number_ != 0;
}

void CChildFrame::GiveUpFixedNumber() {
    if (IsOrdinaryWindowNumber(number_)) return;
    if (const int number = NextWindowNumber()) number_ = number;
    SaveWindowPos(Handle(), PositionName());
}

std::string CChildFrame::FrameTitle() const {
    return DocumentTitle() + static_cast<CEditWnd*>(GetActiveView())->FormatCaretStatus();
}

std::string CChildFrame::PositionName() const { return "Child" + std::to_string(number_); }

void CChildFrame::OnWindowPosChanged(const WindowMessage& message) {
    if (number_ != 0 && HasMovedOrResized(message.lParam)) SaveWindowPos(Handle(), PositionName());
    Default(message);
}

// The focus does not follow while another window of the program, or another program, is active.
void CChildFrame::OnActivated() {
    if (auto* view = static_cast<CEditWnd*>(GetActiveView())) SetCurrentEditWindow(*view);
}

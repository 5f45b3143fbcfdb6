#include "ide/stored_dialog.h"

#include "ide/window_positions.h"

CSDialog::CSDialog(UINT templateId, std::string positionName)
    : CDialog(templateId), positionName_(std::move(positionName)) {
    Map(this).Message(WM_WINDOWPOSCHANGED, &CSDialog::OnWindowPosChanged);
}

bool CSDialog::CreateModeless() {
    if (!Handle()) placed_ = false;
    if (!Create()) return false;
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetActiveWindow(Handle());
    return true;
}

bool CSDialog::OnInitDialog() {
    RestoreWindowPos(Handle(), positionName_);
    placed_ = true;
    return true;
}

void CSDialog::OnCancel() {
    placed_ = false;
    SaveWindowPos(Handle(), positionName_, true);
    CDialog::OnCancel();
}

void CSDialog::OnWindowPosChanged(const WindowMessage& message) {
    if (placed_ && HasMovedOrResized(message.lParam)) SaveWindowPos(Handle(), positionName_);
    Default(message);
}

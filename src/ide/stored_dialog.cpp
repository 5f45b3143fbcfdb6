/*
 * Restores the dialog's rectangle while it initialises and saves later moves and resizes under
 * positionName_. placed_ gates that saving: it is false until the restore is done, and again once
 * the dialog is cancelled.
 */
#include "ide/stored_dialog.h"

#include "ide/window_positions.h"

StoredDialog::StoredDialog(UINT templateId, std::string positionName)
    : Dialog(templateId), positionName_(std::move(positionName)) {
    Map(this).Message(WM_WINDOWPOSCHANGED, &StoredDialog::OnWindowPosChanged);
}

bool StoredDialog::CreateModeless() {
    if (!Handle()) placed_ = false;
    if (!Create()) return false;
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetActiveWindow(Handle());
    return true;
}

bool StoredDialog::OnInitDialog() {
    RestoreWindowPos(Handle(), positionName_);
    placed_ = true;
    return true;
}

void StoredDialog::OnCancel() {
    // Cleared before the closing save, so that a position message during closing cannot mark the
    // dialog as open again.
    placed_ = false;
    SaveWindowPos(Handle(), positionName_, true);
    Dialog::OnCancel();
}

void StoredDialog::OnWindowPosChanged(const WindowMessage& message) {
    if (placed_ && HasMovedOrResized(message.lParam)) SaveWindowPos(Handle(), positionName_);
    Default(message);
}

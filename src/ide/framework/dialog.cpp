#include "ide/framework/dialog.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "platform/gui/painting.h"

namespace {

// As far as the owner's monitor allows.
void CentreOnOwner(HWND dialog) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& room = monitor.rcWork;
    RECT around = room, own{};
    if (!IsIconic(owner)) GetWindowRect(owner, &around);
    GetWindowRect(dialog, &own);
    const LONG x =
        std::min(around.left + (Width(around) - Width(own)) / 2, room.right - Width(own));
    const LONG y =
        std::min(around.top + (Height(around) - Height(own)) / 2, room.bottom - Height(own));
    SetWindowPos(dialog, nullptr, std::max(x, room.left), std::max(y, room.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

Dialog::Dialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {
    Map(this).Command(IDOK, &Dialog::OnOK).Command(IDCANCEL, &Dialog::OnCancel);
}

int Dialog::DoModal() {
    modal_ = true;
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), Owner(),
                        DialogProcedure, reinterpret_cast<LPARAM>(this));
    return result > 0 ? static_cast<int>(result) : IDCANCEL;
}

bool Dialog::Create() {
    modal_ = false;
    return Handle() || CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_),
                                          Owner(), DialogProcedure, reinterpret_cast<LPARAM>(this));
}

bool Dialog::PreTranslateMessage(MSG& message) {
    return IsKeyMessage(message) && IsDialogMessageA(Handle(), &message);
}

void Dialog::SetItemText(int id, const std::string& text) const {
    SetDlgItemTextA(Handle(), id, text.c_str());
}

void Dialog::EndDialog(int result) {
    if (modal_) {
        ::EndDialog(Handle(), result);
    } else {
        Destroy();
    }
}

// From here on the message map does the work, as for any other window.
INT_PTR CALLBACK Dialog::DialogProcedure(HWND window, UINT message, WPARAM, LPARAM self) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* const dialog = reinterpret_cast<Dialog*>(self);
    CentreOnOwner(window);
    return dialog->Attach(window) && dialog->OnInitDialog();
}

HWND Dialog::Owner() const { return parent_ ? parent_ : Application::Instance().MainWindow(); }

#include "ide/framework/dialog.h"

#include "ide/framework/application.h"

CDialog::CDialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {
    Map(this).Command(IDOK, &CDialog::OnOK).Command(IDCANCEL, &CDialog::OnCancel);
}

int CDialog::DoModal() {
    modal_ = true;
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), Owner(),
                        DialogProcedure, reinterpret_cast<LPARAM>(this));
    return result > 0 ? static_cast<int>(result) : IDCANCEL;
}

bool CDialog::Create() {
    modal_ = false;
    return Handle() || CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_),
                                          Owner(), DialogProcedure, reinterpret_cast<LPARAM>(this));
}

bool CDialog::PreTranslateMessage(MSG& message) {
    return IsKeyMessage(message) && IsDialogMessageA(Handle(), &message);
}

void CDialog::SetItemText(int id, const std::string& text) const {
    SetDlgItemTextA(Handle(), id, text.c_str());
}

void CDialog::EndDialog(int result) {
    if (modal_) {
        ::EndDialog(Handle(), result);
    } else {
        Destroy();
    }
}

// From here on the message map does the work, as for any other window.
INT_PTR CALLBACK CDialog::DialogProcedure(HWND window, UINT message, WPARAM, LPARAM self) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* const dialog = reinterpret_cast<CDialog*>(self);
    return dialog->Attach(window) && dialog->OnInitDialog();
}

HWND CDialog::Owner() const { return parent_ ? parent_ : CWinApp::Instance().MainWindow(); }

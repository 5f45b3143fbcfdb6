// A dialog from a template resource, modal or modeless. Whoever makes the object keeps it.
#pragma once

#include "ide/framework/window.h"

class Dialog : public Window {
public:
    // Without a parent the dialog belongs to the main frame.
    explicit Dialog(UINT templateId, HWND parent = nullptr);

    // IDOK, IDCANCEL or whatever was given to EndDialog; IDCANCEL too if there is no such template.
    virtual int DoModal();

    // Opens the dialog modeless. It can be opened again after it was closed.
    bool Create();

    bool PreTranslateMessage(MSG& message) override;

    HWND Item(int id) const { return GetDlgItem(Handle(), id); }
    std::string ItemText(int id) const { return WindowText(Item(id)); }
    void SetItemText(int id, const std::string& text) const;
    bool IsChecked(int id) const { return IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }
    void SetChecked(int id, bool checked) const { CheckDlgButton(Handle(), id, checked); }

protected:
    // False if it has set the focus itself.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Closes the dialog, of either kind.
    void EndDialog(int result);

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM, LPARAM self);
    HWND Owner() const;

    UINT templateId_;
    HWND parent_;
    bool modal_ = false;
};

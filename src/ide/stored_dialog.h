// A modeless dialog that is open once at most, and comes back where it was.
#pragma once

#include "ide/framework/dialog.h"

class StoredDialog : public Dialog {
public:
    StoredDialog(UINT templateId, std::string positionName);

    // Opens and shows the dialog, or activates it if it is open.
    bool CreateModeless();

protected:
    // Restores position and size. A derived dialog measures its controls before it calls this.
    bool OnInitDialog() override;

    // Enter does not close the dialog.
    void OnOK() override {}
    void OnCancel() override;

private:
    void OnWindowPosChanged(const WindowMessage& message);

    std::string positionName_;
    bool placed_ = false;
};

// Asks for one line of text.
#pragma once

#include "ide/framework/dialog.h"

class InputDialog : public Dialog {
public:
    // The text is offered, and changed by OK alone.
    InputDialog(std::string caption, std::string prompt, std::string& text, size_t maxLength);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string caption_;
    std::string prompt_;
    std::string& text_;
    size_t maxLength_;
};

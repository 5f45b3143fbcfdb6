#include "ide/input_dialog.h"

#include "ide/resource_ids.h"

InputDialog::InputDialog(std::string caption, std::string prompt, std::string& text,
                         size_t maxLength)
    : Dialog(IDD_INPUT),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      text_(text),
      maxLength_(maxLength) {}

bool InputDialog::OnInitDialog() {
    SetText(caption_);
    SetItemText(IDC_INPUT_PROMPT, prompt_);
    SetItemText(IDC_INPUT_TEXT, text_);
    SendMessageA(Item(IDC_INPUT_TEXT), EM_LIMITTEXT, maxLength_, 0);
    return true;
}

void InputDialog::OnOK() {
    text_ = ItemText(IDC_INPUT_TEXT).substr(0, maxLength_);
    Dialog::OnOK();
}

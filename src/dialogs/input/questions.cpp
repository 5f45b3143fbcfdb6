// The commands that ask the user one thing.

#include "dialogs/builtins.h"
#include "dialogs/input/input_dialogs.h"
#include "interp/dispatch.h"
#include "interp/run/message_box.h"
#include "interp/run/status_cells.h"

namespace {

bool BoxesOfferCancel(const Invocation& invocation) {
    return invocation.context.flags.Has(ContextFlag::BoxesOfferCancel);
}

// The mode of Input and StrInput, in its low two bits: 2 and 3 offer Cancel as well.
enum class InputMode : int32_t { AsSetBreakSays = 0, WithoutCancel = 1 };

InputMode ModeOf(const Invocation& invocation) {
    constexpr int32_t kModeBits = 0x03;
    return InputMode{invocation.Int(2) & kModeBits};
}

Cancel CancelButton(const Invocation& invocation) {
    const InputMode mode = ModeOf(invocation);
    const bool offered = mode == InputMode::AsSetBreakSays ? BoxesOfferCancel(invocation)
                                                           : mode != InputMode::WithoutCancel;
    return offered ? Cancel::Offered : Cancel::Hidden;
}

Error FinishInput(Invocation& invocation, bool confirmed) {
    invocation.Cells().results[0] = confirmed;
    if (!confirmed && ModeOf(invocation) == InputMode::AsSetBreakSays &&
        BoxesOfferCancel(invocation)) {
        invocation.context.run->Stop();
    } else {
        invocation.Cells().oleError = !confirmed;
    }
    if (!confirmed) invocation.NotifyChange(0);
    return Error::None;
}

// Input variable, prompt [, mode]
Error Input(Invocation& invocation) {
    double value = invocation.Number(0);
    const bool confirmed = PromptNumber(invocation.Text(1), CancelButton(invocation), value);
    if (confirmed) invocation.SetNumber(0, value);
    return FinishInput(invocation, confirmed);
}

// StrInput variable, prompt [, mode]
Error StrInput(Invocation& invocation) {
    std::string text = invocation.Text(0);
    const bool confirmed = PromptText(invocation.Text(1), CancelButton(invocation), text);
    if (confirmed) RETURN_IF_FAILED(invocation.SetText(0, text));
    return FinishInput(invocation, confirmed);
}

// YesNoBox variable, question
Error YesNoBox(Invocation& invocation) {
    const UINT buttons = BoxesOfferCancel(invocation) ? MB_YESNOCANCEL : MB_YESNO;
    const int answer = ShowMessageBox(invocation.Text(1), invocation.Cells().BoxCaption(),
                                      buttons | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        invocation.context.run->Stop();
    } else {
        invocation.SetNumber(0, answer == IDYES);
    }
    return Error::None;
}

// OkBox message
Error OkBox(Invocation& invocation) {
    const UINT buttons = BoxesOfferCancel(invocation) ? MB_OKCANCEL : MB_OK;
    if (ShowMessageBox(invocation.Text(0), invocation.Cells().BoxCaption(),
                       buttons | MB_ICONINFORMATION) == IDCANCEL) {
        invocation.context.run->Stop();
    }
    return Error::None;
}

constexpr Builtin kQuestionBuiltins[] = {
    {Command::Input, Input},
    {Command::OkBox, OkBox},
    {Command::StrInput, StrInput},
    {Command::YesNoBox, YesNoBox},
};

}  // namespace

void RegisterQuestionBuiltins() { RegisterBuiltins(kQuestionBuiltins); }

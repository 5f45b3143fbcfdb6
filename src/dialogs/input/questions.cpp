// The commands that ask the user one thing.

#include "dialogs/builtins.h"
#include "dialogs/input/input_dialogs.h"
#include "interp/dispatch.h"
#include "interp/run/message_box.h"
#include "interp/run/status_cells.h"

namespace {

bool BoxesOfferCancel(const Call& call) {
    return call.context.flags.Has(ContextFlag::BoxesOfferCancel);
}

// The mode of Input and StrInput, in its low two bits: 2 and 3 offer Cancel as well.
enum class InputMode : int32_t { AsSetBreakSays = 0, WithoutCancel = 1 };

InputMode ModeOf(const Call& call) {
    constexpr int32_t kModeBits = 0x03;
    return InputMode{call.Int(2) & kModeBits};
}

Cancel CancelButton(const Call& call) {
    const InputMode mode = ModeOf(call);
    const bool offered = mode == InputMode::AsSetBreakSays ? BoxesOfferCancel(call)
                                                           : mode != InputMode::WithoutCancel;
    return offered ? Cancel::Offered : Cancel::Hidden;
}

Error FinishInput(Call& call, bool confirmed) {
    call.Cells().results[0] = confirmed;
    if (!confirmed && ModeOf(call) == InputMode::AsSetBreakSays && BoxesOfferCancel(call)) {
        call.context.run->Stop();
    } else {
        call.Cells().oleError = !confirmed;
    }
    if (!confirmed) call.NotifyChange(0);
    return Error::None;
}

// Input variable, prompt [, mode]
Error Input(Call& call) {
    double value = call.Number(0);
    const bool confirmed = PromptNumber(call.Text(1), CancelButton(call), value);
    if (confirmed) call.SetNumber(0, value);
    return FinishInput(call, confirmed);
}

// StrInput variable, prompt [, mode]
Error StrInput(Call& call) {
    std::string text = call.Text(0);
    const bool confirmed = PromptText(call.Text(1), CancelButton(call), text);
    if (confirmed) RETURN_IF_FAILED(call.SetText(0, text));
    return FinishInput(call, confirmed);
}

// YesNoBox variable, question
Error YesNoBox(Call& call) {
    const UINT buttons = BoxesOfferCancel(call) ? MB_YESNOCANCEL : MB_YESNO;
    const int answer =
        ShowMessageBox(call.Text(1), call.Cells().BoxCaption(), buttons | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        call.context.run->Stop();
    } else {
        call.SetNumber(0, answer == IDYES);
    }
    return Error::None;
}

// OkBox message
Error OkBox(Call& call) {
    const UINT buttons = BoxesOfferCancel(call) ? MB_OKCANCEL : MB_OK;
    if (ShowMessageBox(call.Text(0), call.Cells().BoxCaption(), buttons | MB_ICONINFORMATION) ==
        IDCANCEL) {
        call.context.run->Stop();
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

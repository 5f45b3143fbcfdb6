#include "dialogs/input/input_dialogs.h"

#include "base/ascii.h"
#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/dialog_proc.h"
#include "interp/parse/lexical.h"
#include "platform/gui/window_text.h"

namespace {

constexpr int kPromptLine = kTexts[0];
constexpr int kTextEdit = kTexts[1];
constexpr int kSingleStepBox = kCheckBoxes[0];
constexpr int kStepToCursorBox = kCheckBoxes[1];

// Windows lets only the program in the foreground put a window there.
void BringToFront(HWND window) {
    const DWORD own = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool attached = foreground != own && AttachThreadInput(own, foreground, TRUE);
    BringWindowToTop(window);
    ShowWindow(window, SW_SHOW);
    if (attached) AttachThreadInput(own, foreground, FALSE);
}

struct InputDialog {
    std::optional<std::string> prompt;  // Otherwise the template's.
    std::string text;
    DialogSlot slot{.flags = DialogFlag::OkEnds | DialogFlag::Preset};
    std::function<void(const DialogMessage&)> onMessage;

    bool Run(const char* templateName) {
        slot.owner = [this](DialogSlot&, const DialogMessage& message) {
            if (message.phase == Phase::Before) Handle(message);
            return 0;
        };
        return RunModalDialog(GetActiveWindow(), slot, templateName);
    }

    void Handle(const DialogMessage& message) {
        if (message.message == WM_INITDIALOG) {
            if (prompt) SetDlgItemTextA(slot.hwnd, kPromptLine, prompt->c_str());
            SetDlgItemTextA(slot.hwnd, kTextEdit, text.c_str());
            BringToFront(slot.hwnd);
        } else if (message.IsCommand(IDOK)) {
            text = WindowText(slot.Control(kTextEdit));
        }
        if (onMessage) onMessage(message);
    }
};

// F6 opens the dialog of Start at Label, and further presses go round its two check boxes. Every
// full round switches whether the boxes are remembered for the next time.
class StepOptions {
public:
    std::vector<bool> Initial() const { return remembers_ ? last_ : std::vector<bool>(2); }
    void Remember(const std::vector<bool>& checks) { last_ = checks; }

    void Handle(DialogSlot& slot, const DialogMessage& message) {
        constexpr UINT kPollTimer = 1, kPollMs = 50;
        if (message.message == WM_INITDIALOG) {
            SetTimer(slot.hwnd, kPollTimer, kPollMs, nullptr);
            keyWasDown_ = true;
        }
        const bool keyIsDown = g_Host->IsKeyDown(VK_F6);
        if (!std::exchange(keyWasDown_, keyIsDown) && keyIsDown) Advance(slot);
    }

private:
    void Advance(DialogSlot& slot) {
        const bool steps = GetDialogValue(slot, kSingleStepBox) != 0;
        const bool toCursor = GetDialogValue(slot, kStepToCursorBox) != 0;
        SetDialogValue(slot, kSingleStepBox, !steps && !toCursor);
        SetDialogValue(slot, kStepToCursorBox, steps);
        if (toCursor && !steps) remembers_ = !remembers_;
    }

    bool keyWasDown_ = false;
    bool remembers_ = false;
    std::vector<bool> last_ = std::vector<bool>(2);
};

StepOptions g_StepOptions;

// The name in a line such as "Label start" in the input box of the watch window.
std::string LabelInWatchWindow() {
    constexpr std::string_view kKeyword = "Label ";
    const std::string line = WindowText(GetDialogSlot(kWatchWindowId).Control(kWatchInputBox));
    if (!StartsWithNoCase(line, kKeyword)) return {};
    return std::string(DottedIdentifierAt(AfterBlanks(line.c_str() + kKeyword.size())));
}

}  // namespace

bool PromptNumber(const std::string& prompt, Cancel cancel, double& value) {
    InputDialog dialog{prompt};
    dialog.slot.values.doubles = {value};
    if (!dialog.Run(cancel == Cancel::Offered ? "MINPUT" : "MINPUT2")) return false;
    value = dialog.slot.values.doubles[0];
    return true;
}

bool PromptText(const std::string& prompt, Cancel cancel, std::string& text) {
    InputDialog dialog{prompt, text};
    if (!dialog.Run(cancel == Cancel::Offered ? "MSTRIN" : "MSTRIN2")) return false;
    text = dialog.text;
    return true;
}

bool PromptStopCondition(std::string& condition) {
    return PromptText("SetStopCond", Cancel::Offered, condition);
}

bool PromptStartLabel(std::string& label, StepMode& mode) {
    const std::string watched = LabelInWatchWindow();
    InputDialog dialog{.text = watched.empty() ? label : watched};
    std::vector<bool>& checks = dialog.slot.values.checks = g_StepOptions.Initial();
    dialog.onMessage = [&](const DialogMessage& message) {
        g_StepOptions.Handle(dialog.slot, message);
    };
    const bool confirmed = dialog.Run("MGOTO");
    g_StepOptions.Remember(checks);
    if (!confirmed) return false;
    label = dialog.text;
    mode = checks[1]   ? StepMode::StartToCursor
           : checks[0] ? StepMode::StartStepping
                       : StepMode::None;
    return true;
}

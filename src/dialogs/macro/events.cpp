#include "dialogs/macro/events.h"

#include "base/numbers/convert.h"
#include "dialogs/builtins.h"
#include "dialogs/engine/colors.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/macro/binding.h"
#include "dialogs/macro/callbacks.h"
#include "dialogs/macro/cursor.h"
#include "dialogs/macro/menu_commands.h"
#include "dialogs/macro/rich_text.h"
#include "dialogs/macro/text_controls.h"
#include "interp/dispatch.h"
#include "interp/run/run_state.h"
#include "platform/gui/painting.h"

namespace {

// The bits that one happening raises in !DlgEvent and in !DlgFlags.
struct Event {
    uint32_t bits;
    uint8_t activity = 0;
};

constexpr Event kValueChanged{0x0104, 4};
constexpr Event kButtonPressed{0x0108, 8};
constexpr Event kOtherCommand{0x1000};
constexpr Event kTextChanged{0x1300, 4};
constexpr Event kListBoxCommand{0x1500};
constexpr Event kComboBoxCommand{0x1900};
constexpr Event kPainted{0x2000, 1};
constexpr Event kMouseMoved{0x4000, 2};
constexpr Event kPowerChanged{0x8000};

// What the variable of a list box or combo box tells.
constexpr int kDoubleClicked = 1, kSelected = 2, kTyped = 4, kFocusLost = 8;

uint32_t g_DialogEvents = 0;
uint8_t g_DialogActivity = 0;

void Raise(Event event) {
    g_DialogEvents |= event.bits;
    g_DialogActivity |= event.activity;
    if (event.bits & g_Run.wakeMask) SetEvent(g_WakeEvent.Get());
}

void OnTextCommand(MacroDialog& dialog, const DialogControl record, int notification) {
    const HWND control = dialog.Slot().Control(record.id);
    if (IsPlaceholder(record.variable)) return TouchPlaceholder(record.variable);
    if (TakesOneCharacter(record.variable)) {
        return ReadTextControl(dialog, control, record.variable);
    }
    if (notification == EN_KILLFOCUS && record.flags.Has(ControlFlag::RichText)) {
        ReadRichTextControl(control, ReadBack::IfPending);
    }
    if (notification != EN_CHANGE) return Raise(kOtherCommand);
    ReadTextControl(dialog, control, record.variable);
    dialog.MarkChanged(record.id);
    Raise(kTextChanged);
}

void OnListBoxCommand(DialogControl& record, int notification) {
    if (notification == LBN_DBLCLK) record.variable.SetNumber(kDoubleClicked);
    if (notification == LBN_SELCHANGE) {
        record.variable.SetNumber(kSelected);
        record.flags.Set(ControlFlag::Changed);
    }
    Raise(kListBoxCommand);
}

void OnComboBoxCommand(DialogControl& record, int notification) {
    const int state = notification == CBN_DBLCLK       ? kDoubleClicked
                      : notification == CBN_SELCHANGE  ? kSelected
                      : notification == CBN_EDITCHANGE ? kTyped
                      : notification == CBN_KILLFOCUS  ? kFocusLost
                                                       : 0;
    if (state != 0) record.variable.SetNumber(TruncToInt(record.variable.GetNumber()) | state);
    if (state == kSelected || state == kTyped) record.flags.Set(ControlFlag::Changed);
    Raise(kComboBoxCommand);
}

void OnCommand(MacroDialog& dialog, const DialogMessage& command) {
    if (command.lParam == 0) NoteMenuCommand(dialog.Window(), static_cast<UINT>(command.wParam));
    if (!g_Run.IsMacroRunning()) return;

    const int id = command.Id();
    DialogControl* record = dialog.FindControlRecord(id);
    if (record && kTexts.Has(id)) return OnTextCommand(dialog, *record, command.Notification());
    if (record && kListBoxes.Has(id)) return OnListBoxCommand(*record, command.Notification());
    if (record && kComboBoxes.Has(id)) return OnComboBoxCommand(*record, command.Notification());
    Raise(kOtherCommand);
}

int OnColorQuery(MacroDialog& dialog, const DialogMessage& query) {
    constexpr int32_t kWhite = 0xFFFFFF;
    if (const DialogControl* record = FindControlRecord(reinterpret_cast<HWND>(query.lParam))) {
        if (record->textColor) SetTextColor(reinterpret_cast<HDC>(query.wParam), record->textColor);
        if (record->backColor || query.colorMessage == WM_CTLCOLOREDIT) {
            SetDialogBrushColor(record->backColor ? record->backColor : kWhite);
            return kControlColorChosen;
        }
    }
    SetDialogBrushColor(dialog.color);
    return dialog.color ? kDialogColorChosen : 0;
}

void AllowStretchedSize(HWND window, MINMAXINFO& limits) {
    const RECT frame = StretchedFrame(window);
    limits.ptMaxSize = limits.ptMaxTrackSize = {Width(frame), Height(frame)};
}

void BeforeEngine(MacroDialog& dialog, const DialogMessage& message) {
    switch (message.message) {
        case WM_PAINT: return Raise(kPainted);
        case WM_MOUSEMOVE: return Raise(kMouseMoved);
        case WM_POWERBROADCAST: return Raise(kPowerChanged);
        case WM_COMMAND: return OnCommand(dialog, message);
        case WM_GETMINMAXINFO:
            if (!dialog.stretched || !message.lParam) return;
            return AllowStretchedSize(dialog.Window(),
                                      *reinterpret_cast<MINMAXINFO*>(message.lParam));
        case WM_SYSCOMMAND:
            if (MacroContext* context = GetDialogContext(dialog);
                context && GET_SC_WPARAM(message.wParam) == SC_CLOSE) {
                context->flags.Set(ContextFlag::DialogClosed);
            }
    }
}

void OnOpened(MacroDialog& dialog) {
    constexpr int kProgramIcon = 128;
    if (dialog.hasIcon) {
        const HANDLE icon =
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIcon), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        SendMessageA(dialog.Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    PrepareDialogControls(dialog);
    UpdateDialogControls(dialog);
}

// A macro that Esc does not stop does not lose its dialog to Esc either. False keeps it open.
bool OnCancel(MacroDialog& dialog, const DialogMessage& command) {
    if (MacroContext* context = GetDialogContext(dialog)) {
        const bool mayClose = context->flags.Any(ContextFlag::EscStops | ContextFlag::DialogClosed);
        if (command.lParam == 0 && !mayClose && g_Run.IsMacroRunning()) return false;
        context->flags.Clear(ContextFlag::DialogClosed);
    }
    ReleaseGrabbedCursor();
    FreeMacroDialogSlot(dialog);
    return true;
}

void OnChange(MacroDialog& dialog) {
    const ValueChange change = dialog.Slot().values.change;
    StoreChange(dialog, change);
    if (change.button == 0) return Raise(kValueChanged);
    Raise(kButtonPressed);
    if (dialog.closeMask < 0 || TestBit(dialog.closeMask, change.button - 1)) {
        CloseMacroDialog(dialog);
    }
}

// !DlgEvent
Error DlgEvent(Invocation& invocation) {
    return invocation.Return(std::exchange(g_DialogEvents, 0));
}

// !DlgFlags
Error DlgFlags(Invocation& invocation) {
    return invocation.Return(std::exchange(g_DialogActivity, 0));
}

// !LinkText[1 to keep it]
Error LinkText(Invocation& invocation) {
    constexpr int32_t kKeepWord = 1;
    return invocation.ReturnText(invocation.Int(0) == kKeepWord ? g_LinkWord
                                                                : std::exchange(g_LinkWord, {}));
}

constexpr SystemVariable kEventVariables[] = {
    {SysVar::DlgEvent, DlgEvent},
    {SysVar::DlgFlags, DlgFlags},
    {SysVar::LinkText, LinkText},
};

}  // namespace

int MacroDialogCallback(DialogSlot& slot, const DialogMessage& message) {
    MacroDialog& dialog = MacroDialogAt(slot.id - kFirstMacroDialogId);
    if (const auto answer = RunMessageCallbacks(dialog, message)) return *answer;
    if (message.message == WM_COLOR_QUERY) return OnColorQuery(dialog, message);

    switch (message.phase) {
        case Phase::Before:
            TrackCursor(slot.hwnd, message);
            BeforeEngine(dialog, message);
            return 0;
        case Phase::After:
            if (message.message == WM_INITDIALOG) OnOpened(dialog);
            return message.IsCommand(IDCANCEL) && !OnCancel(dialog, message);
        case Phase::Changed:
            if (g_Run.IsMacroRunning()) OnChange(dialog);
            return 0;
    }
    return 0;
}

void RegisterDialogEventVariables() { RegisterSystemVariables(kEventVariables); }

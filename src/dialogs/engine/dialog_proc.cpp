/*
 * Runs the dialogs through one window procedure. DialogProc finds the window's slot, uses the Busy
 * flag to refuse most messages that arrive during another, and offers a message to the owner
 * before the engine acts on it. WM_INITDIALOG ties the slot to the window and WM_DESTROY unties
 * it. OK and Cancel only post WM_CLOSE_DIALOG; OnClose then ends a modal dialog or destroys a
 * modeless one.
 */
#include "dialogs/engine/dialog_proc.h"

#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/colors.h"
#include "dialogs/engine/commands.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/list_controls.h"
#include "dialogs/engine/scroll_bars.h"
#include "interp/run/pump.h"

namespace {

bool TellOwner(DialogSlot& slot, DialogMessage message, Phase phase) {
    message.phase = phase;
    return DispatchDialogCallback(slot, message) != 0;
}

// The typed text of a combo box is read only when it loses the focus, which can happen while
// another message is being handled.
bool PassesWhileBusy(const DialogMessage& message) {
    return message.message == WM_DESTROY || message.message == WM_CLOSE_DIALOG ||
           (message.message == WM_COMMAND && kListCombos.Has(message.Id()) &&
            message.Notification() == CBN_KILLFOCUS);
}

void OnInitDialog(DialogSlot& slot, const DialogMessage& message) {
    slot.flags.Set(DialogFlag::Initialising);
    if (!slot.flags.Has(DialogFlag::Preset)) PrepareDialogBuffer(slot);
    // The owner can still change the values here, before they are shown. Its answer is not used.
    TellOwner(slot, message, Phase::Before);
    InitDialogControls(slot);
    FillDialogCombos(slot);
    slot.flags.Clear(DialogFlag::Initialising);
    ShowWindow(slot.hwnd, SW_SHOWNORMAL);
    TellOwner(slot, message, Phase::After);
}

// The owner is told, but cannot keep the window.
void OnDestroy(HWND window, DialogSlot& slot, const DialogMessage& message) {
    if (!TellOwner(slot, message, Phase::Before)) TellOwner(slot, message, Phase::After);
    RemoveModelessWindow(window);
    UnregisterDialogWindow(window);
}

bool OnCommand(DialogSlot& slot, const DialogMessage& message) {
    if (OnDialogCommand(slot, message, [&] { TellOwner(slot, message, Phase::Changed); })) {
        return true;
    }
    if (message.Id() != IDOK && message.Id() != IDCANCEL) return false;
    // An answer other than 0 keeps the dialog open. The owner may also have destroyed the window,
    // which clears `hwnd`. Posting lets this message finish before the window goes.
    if (!TellOwner(slot, message, Phase::After) && slot.hwnd) {
        PostMessageA(slot.hwnd, WM_CLOSE_DIALOG, message.Id() == IDOK, 0);
    }
    return true;
}

void OnClose(DialogSlot& slot, const DialogMessage& message) {
    // Being listed as modeless is what tells the two kinds apart. DestroyWindow sends WM_DESTROY
    // at once, while EndDialog lets the window live until the procedure returns, so the owner can
    // still be told about it.
    if (RemoveModelessWindow(slot.hwnd)) {
        DestroyWindow(slot.hwnd);
    } else {
        EndDialog(slot.hwnd, LOWORD(message.wParam));
        TellOwner(slot, message, Phase::After);
    }
}

bool HandleMessage(DialogSlot& slot, const DialogMessage& message) {
    // `hwnd` is null if the owner destroyed the window while answering, and then there is nothing
    // left to handle.
    if (TellOwner(slot, message, Phase::Before) || !slot.hwnd) return true;
    switch (message.message) {
        case WM_MOVE: RememberDialogPosition(slot); return false;
        case WM_ACTIVATE:
            if (LOWORD(message.wParam) == WA_INACTIVE) return false;
            SetFocus(slot.hwnd);
            TellOwner(slot, message, Phase::Before);
            return true;
        case WM_COMMAND: return OnCommand(slot, message);
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_BAR_DRAGGED:
            if (!OnDialogScroll(slot, message)) return false;
            TellOwner(slot, message, Phase::Changed);
            return true;
        case WM_CLOSE_DIALOG: OnClose(slot, message); return true;
        default: return false;
    }
}

}  // namespace

INT_PTR CALLBACK DialogProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    const DialogMessage message{id, wParam, lParam};
    DialogSlot* slot = FindDialogSlot(window);
    // Comes before the Busy test because controls may be painted while another message is in
    // progress. The brush itself is the return value.
    if (IsColorMessage(id)) {
        if (const HBRUSH brush = AnswerColorMessage(slot, message)) {
            return reinterpret_cast<INT_PTR>(brush);
        }
        return FALSE;
    }
    if (id == WM_POWERBROADCAST) NotePowerEvent(wParam);

    const bool opens = !slot && id == WM_INITDIALOG && lParam != 0;
    if (opens) {
        slot = reinterpret_cast<DialogSlot*>(lParam);
        RegisterDialogWindow(window, *slot);
    } else if (!slot || (slot->flags.Has(DialogFlag::Busy) && !PassesWhileBusy(message))) {
        return FALSE;
    }

    slot->flags.Set(DialogFlag::Busy);
    bool handled = opens;
    if (opens) {
        OnInitDialog(*slot, message);
    } else if (id == WM_DESTROY) {
        OnDestroy(window, *slot, message);
    } else {
        handled = HandleMessage(*slot, message);
    }
    // The slot is used here even after WM_DESTROY, so it has to outlive the window.
    slot->flags.Clear(DialogFlag::Busy);
    return handled;
}

bool RunModalDialog(HWND parent, DialogSlot& slot, const char* templateName) {
    // The result is 1 for OK and 0 for Cancel, and -1 if the dialog could not be created.
    return DialogBoxParamA(GetModuleHandleA(nullptr), templateName, parent, DialogProc,
                           reinterpret_cast<LPARAM>(&slot)) > 0;
}

HWND ShowModelessDialog(HWND parent, DialogSlot& slot, const char* templateName) {
    if (slot.hwnd) {
        ShowWindow(slot.hwnd, SW_SHOWNORMAL);
        if (GetActiveWindow() != slot.hwnd) SetFocus(slot.hwnd);
    } else if (CreateDialogParamA(GetModuleHandleA(nullptr), templateName, parent, DialogProc,
                                  reinterpret_cast<LPARAM>(&slot))) {
        // WM_INITDIALOG has already set `hwnd` by the time CreateDialogParamA returns.
        AddModelessWindow(slot.hwnd);
    }
    return slot.hwnd;
}

void CloseDialogWindow(DialogSlot& slot) {
    constexpr LPARAM kNotTheEscKey = 1;
    // Without this the command would be refused when the call comes from within a handler.
    slot.flags.Clear(DialogFlag::Busy);
    SendMessageA(slot.hwnd, WM_COMMAND, IDCANCEL, kNotTheEscKey);
}

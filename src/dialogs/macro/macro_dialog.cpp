#include "dialogs/macro/macro_dialog.h"

#include <algorithm>
#include <array>

#include "dialogs/engine/dialog_proc.h"
#include "interp/run/context.h"
#include "interp/run/error_report.h"
#include "interp/run/pump.h"

namespace {

constexpr size_t kMaxControlRecords = 250;

std::array<MacroDialog, kMacroDialogCount> g_MacroDialogs;
int g_CurDialog = 0;
WINDOWPLACEMENT g_SavedPlacement{sizeof g_SavedPlacement};

// Goes round all the places, from the current one upward or downward.
template <typename Predicate>
MacroDialog* FindMacroDialogSlot(int direction, Predicate matches) {
    for (int k = 0; k < kMacroDialogCount; ++k) {
        const int index = (g_CurDialog + k * direction + kMacroDialogCount) % kMacroDialogCount;
        if (matches(g_MacroDialogs[index])) return &g_MacroDialogs[index];
    }
    return nullptr;
}

template <typename Value>
DialogControl* FindRecord(std::vector<DialogControl>& controls, Value DialogControl::*field,
                          Value value) {
    const auto found = std::ranges::find(controls, value, field);
    return found != controls.end() ? &*found : nullptr;
}

}  // namespace

int MacroDialog::Index() const { return static_cast<int>(this - g_MacroDialogs.data()); }

void MacroDialog::AddControlRecord(const DialogControl& control) {
    if (controls.size() < kMaxControlRecords) controls.push_back(control);
}

DialogControl* MacroDialog::FindControlRecord(int id) {
    return FindRecord(controls, &DialogControl::id, id);
}

DialogControl* MacroDialog::FindControlByVarRef(VarRef variable) {
    return variable ? FindRecord(controls, &DialogControl::variable, variable) : nullptr;
}

void MacroDialog::MarkChanged(int id) {
    if (DialogControl* record = FindControlRecord(id)) record->flags.Set(ControlFlag::Changed);
}

MacroDialog& CurrentMacroDialog() { return g_MacroDialogs[g_CurDialog]; }

MacroDialog& MacroDialogAt(int index) { return g_MacroDialogs[index]; }

MacroDialog* MacroDialogOf(HWND window) {
    const DialogSlot* slot = FindDialogSlot(window);
    if (!slot || slot->id < kFirstMacroDialogId) return nullptr;
    return &g_MacroDialogs[slot->id - kFirstMacroDialogId];
}

DialogControl* FindControlRecord(HWND control) {
    MacroDialog* dialog = MacroDialogOf(GetParent(control));
    return dialog ? dialog->FindControlRecord(GetDlgCtrlID(control)) : nullptr;
}

MacroDialog* FindMacroDialog(int64_t handle, Unknown unknown) {
    if (handle == 0) return &CurrentMacroDialog();
    if (handle >= DIALOG_HANDLE_BASE && handle < DIALOG_HANDLE_BASE + kMacroDialogCount) {
        return &g_MacroDialogs[handle - DIALOG_HANDLE_BASE];
    }
    const auto window = reinterpret_cast<HWND>(handle);
    if (!FindDialogSlot(window)) {
        return unknown == Unknown::CurrentDialog ? &CurrentMacroDialog() : nullptr;
    }
    MacroDialog* dialog = MacroDialogOf(window);
    if (!dialog) ReportMacroError(Error::Internal);
    return dialog;
}

HWND GetMacroDialogWindow(int64_t handle) {
    const MacroDialog* dialog = FindMacroDialog(handle);
    return dialog ? dialog->Window() : nullptr;
}

MacroDialog& ClaimMacroDialog(MacroContext& context) {
    MacroDialog* dialog = FindMacroDialogSlot(
        1, [](const MacroDialog& other) { return !other.shown && !other.Window(); });
    if (!dialog) {
        PassError(context, Error::TooManyDialogs);
        dialog = &CurrentMacroDialog();
        CloseMacroDialog(*dialog);
    }
    *dialog = {.inUse = true, .macroDepth = context.macroDepth};
    g_CurDialog = dialog->Index();
    return *dialog;
}

void FreeMacroDialogSlot(MacroDialog& dialog) {
    dialog = {};
    const MacroDialog* next =
        FindMacroDialogSlot(-1, [](const MacroDialog& other) { return other.inUse; });
    g_CurDialog = next ? next->Index() : 0;
}

void CloseMacroDialog(MacroDialog& dialog) {
    constexpr int kMessagesAfterClosing = 100;
    const HWND window = dialog.Window();
    if (window) CloseDialogWindow(dialog.Slot());
    FreeMacroDialogSlot(dialog);
    if (window) PumpRunMessages(kMessagesAfterClosing);
}

void CloseMacroDialogs(int macroDepth) {
    for (int k = 0; k < kMacroDialogCount; ++k) {
        MacroDialog* dialog = FindMacroDialogSlot(-1, [macroDepth](const MacroDialog& other) {
            return other.inUse && other.macroDepth >= macroDepth;
        });
        if (!dialog) break;
        CloseMacroDialog(*dialog);
    }
}

MacroContext* GetDialogContext(const MacroDialog& dialog) {
    MacroContext* context = g_Run.currentMacro;
    while (context && dialog.inUse && context->macroDepth > dialog.macroDepth) {
        context = context->caller;
    }
    return context;
}

void MaximizeMacroDialog(MacroDialog& dialog, bool stretch) {
    if (!dialog.Window() || dialog.stretched == stretch) return;
    for (MacroDialog& other : g_MacroDialogs) {
        if (std::exchange(other.stretched, false)) {
            SetWindowPlacement(other.Window(), &g_SavedPlacement);
        }
    }
    if (!stretch || !GetWindowPlacement(dialog.Window(), &g_SavedPlacement)) return;
    WINDOWPLACEMENT placement = g_SavedPlacement;
    placement.rcNormalPosition = StretchedFrame(dialog.Window());
    placement.showCmd = SW_SHOWNORMAL;
    dialog.stretched = true;
    SetWindowPlacement(dialog.Window(), &placement);
}

RECT StretchedFrame(HWND window) {
    RECT frame{};
    GetWindowRect(GetDesktopWindow(), &frame);
    AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), TRUE,
                       GetWindowLongA(window, GWL_EXSTYLE));
    return frame;
}

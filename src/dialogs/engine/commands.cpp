/*
 * Turns WM_COMMAND into changes of the stored values and reports them through a callback.
 * OnDialogCommand first reads a number field whose typing has ended and then handles the command
 * itself, so a button's handler finds the typed number in place. The two steps are linked by
 * `pendingEdit`: EN_CHANGE sets it, and a later command reads the field and clears it.
 */
#include "dialogs/engine/commands.h"

#include <utility>

#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/list_controls.h"
#include "dialogs/engine/scroll_cross.h"

namespace {

// The id of the field that has been read, or 0.
int CommitPendingEdit(DialogSlot& slot, const DialogMessage& command) {
    const auto field = NumberField::OfEdit(slot, slot.values.pendingEdit);
    const bool isTyping =
        command.Id() == slot.values.pendingEdit &&
        (command.Notification() == EN_CHANGE || command.Notification() == EN_UPDATE);
    if (!field || isTyping) return 0;
    field->ReadEdit();
    field->ShowInBar();
    return std::exchange(slot.values.pendingEdit, 0);
}

// Outside the input dialogs, Enter is mostly meant for the field that is being typed in.
bool OkEndsDialog(DialogSlot& slot, const DialogMessage& command, bool committed) {
    if (slot.flags.Has(DialogFlag::OkEnds)) return true;
    const HWND okButton = slot.Control(IDOK);
    // With lParam 0 no control sent the command. If such an OK has just read a field, that was its
    // whole effect and the focus stays.
    if (!okButton || (committed && command.lParam == 0)) return false;
    if (GetFocus() == okButton) return true;
    SetFocus(okButton);
    return false;
}

// The control whose value the command has changed, or 0.
int ApplyCommand(DialogSlot& slot, const DialogMessage& command) {
    const int id = command.Id();
    if (kListCombos.Has(id)) return OnListComboCommand(slot, command) ? id : 0;

    const auto value = GetDialogValue(slot, id);
    if (!value) return 0;
    if (kPlainBars.Has(id)) return OnScrollCrossCommand(slot, command) ? id : 0;
    if (kCheckBoxes.Has(id)) {
        SetDialogValue(slot, id, *value == 0);
        return id;
    }
    if (const RadioGroup* group = FindRadioGroup(slot.values, id)) {
        // The second button of 9830 to 9832 stores 1, and the change is reported under 9830.
        SetDialogValue(slot, id, id - group->first);
        return group->first;
    }
    if (command.Notification() == EN_CHANGE) slot.values.pendingEdit = id;
    return 0;
}

}  // namespace

bool OnDialogCommand(DialogSlot& slot, const DialogMessage& command,
                     const std::function<void()>& reportChange) {
    if (slot.flags.Any(DialogFlag::Initialising | DialogFlag::SettingControls)) return false;
    const auto report = [&](ValueChange change) {
        slot.values.change = change;
        reportChange();
        return true;
    };

    const int id = command.Id();
    if (id == IDCANCEL || id == kForgetEditCommand) {
        slot.values.pendingEdit = 0;
        return id == kForgetEditCommand && report({});
    }
    const int committed = CommitPendingEdit(slot, command);
    if (kPushButtons.Has(id) && slot.Control(id)) {
        // One report carries both the field and the button: pressing 7000 after typing in 8203
        // gives {8203, 1}.
        return report({committed, kPushButtons.IndexOf(id) + 1});
    }
    if (committed) report({committed});
    // An OK that does not end the dialog is still reported, with an empty change unless the field
    // read above has been reported already.
    if (id == IDOK) return !OkEndsDialog(slot, command, committed) && (committed || report({}));
    const int changed = ApplyCommand(slot, command);
    return changed ? report({changed}) : committed != 0;
}

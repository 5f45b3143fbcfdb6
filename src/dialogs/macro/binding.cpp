#include "dialogs/macro/binding.h"

#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/list_controls.h"
#include "dialogs/macro/rich_text.h"
#include "dialogs/macro/text_controls.h"
#include "interp/run/error_report.h"

namespace {

bool HasFixedFont(int id) {
    const auto inFirstHalf = [id](IdRange range) {
        return IdRange{range.first, range.count / 2}.Has(id);
    };
    return inFirstHalf(kListBoxes) || inFirstHalf(kComboBoxes);
}

// These two answer whether the update goes on.

bool UpdateText(MacroDialog& dialog, const DialogControl& record) {
    const VarRef variable = record.variable;
    if (!variable.Exists() || (variable.Vector() && !variable.HasText())) {
        ReportMacroError(variable.Exists() ? Error::VectorInDialogControl
                                           : Error::UndefinedVariable);
        return false;
    }
    if (!variable.HasText() || TakesOneCharacter(variable) || IsPlaceholder(variable)) return true;

    const HWND control = dialog.Slot().Control(record.id);
    if (record.flags.Has(ControlFlag::RichText)) {
        ShowRichText(control, variable.Text());
    } else {
        ShowText(dialog, control, variable.Text());
    }
    return true;
}

bool UpdateNumber(MacroDialog& dialog, const DialogControl& record) {
    if (record.variable.Kind() != VarKind::Number) return false;
    DialogSlot& slot = dialog.Slot();
    if (record.id != slot.values.pendingEdit || GetFocus() != slot.Control(record.id)) {
        SetDialogValue(slot, record.id, record.variable.GetNumber(),
                       record.flags.Has(ControlFlag::FullPrecision));
    }
    return true;
}

void StoreValue(MacroDialog& dialog, int id) {
    if (const auto value = GetDialogValue(dialog.Slot(), id)) SetControlVar(dialog, id, *value);
    dialog.MarkChanged(id);
}

}  // namespace

void PrepareDialogControls(MacroDialog& dialog) {
    for (const DialogControl& record : std::vector(dialog.controls)) {
        const HWND control = dialog.Slot().Control(record.id);
        if (kTexts.Has(record.id)) PrepareTextControl(control);
        if (kListBoxes.Has(record.id) && !record.takesArrowKeys) SwallowArrowKeys(control);
        if (HasFixedFont(record.id)) {
            SendMessageA(control, WM_SETFONT,
                         reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
        }
    }
}

// Setting a control can run a callback, which may do anything to the dialog.
void UpdateDialogControls(MacroDialog& dialog) {
    for (size_t k = 0; k < dialog.controls.size() && dialog.Window(); ++k) {
        const DialogControl record = dialog.controls[k];
        if (!record.variable || kListBoxes.Has(record.id) || kComboBoxes.Has(record.id)) continue;
        if (!(kTexts.Has(record.id) ? UpdateText : UpdateNumber)(dialog, record)) return;
    }
}

void SetControlVar(MacroDialog& dialog, int id, double value) {
    if (const DialogControl* record = dialog.FindControlRecord(id)) {
        record->variable.SetNumber(value);
    }
}

void StoreChange(MacroDialog& dialog, ValueChange change) {
    StoreValue(dialog, change.id);
    if (kPlainBars.Has(change.id)) StoreValue(dialog, change.id ^ 1);  // The cross's other bar.
    if (change.button != 0) {
        SetControlVar(dialog, kPushButtons[change.button - 1], change.button);
        dialog.MarkChanged(kPushButtons[change.button - 1]);
    }
}

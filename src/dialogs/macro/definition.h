// The dialog that is being defined, between BeginDialog and EndDialog.
#pragma once

#include <memory>

#include "dialogs/engine/control_ids.h"
#include "dialogs/macro/dialog_template.h"
#include "dialogs/macro/macro_dialog.h"
#include "interp/invocation.h"

struct DialogDefinition {
    MacroDialog& dialog;
    DialogTemplate layout;

    // The next free id of each kind of control.
    int numberEdit = kNumberEdits.first;
    int checkBox = kCheckBoxes.first;
    int radioButton = kRadioButtons.first;
    int text = kTexts.first;
    int listBox = kListBoxes.first;
    int comboBox = kComboBoxes.first;
    int plainBar = kPlainBars.first;
};

// Null outside a definition, where the commands that add controls do nothing.
inline std::unique_ptr<DialogDefinition> g_Definition;

// Parameters k to k + 3.
inline Place PlaceAt(const Invocation& invocation, int k) {
    const auto coordinate = [&](int n) { return static_cast<int16_t>(invocation.Int(k + n)); };
    return {coordinate(0), coordinate(1), coordinate(2), coordinate(3)};
}

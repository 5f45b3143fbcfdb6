// Moves values from a dialog's slot into its controls.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// Makes a value for every control that the window has. If the slot has been open with the same
// controls before, its values and its place are kept; otherwise the template's hold.
void PrepareDialogBuffer(DialogSlot& slot);
void RememberDialogPosition(DialogSlot& slot);

// Shows all the values.
void InitDialogControls(DialogSlot& slot);

// A field for a number or an integer, seen as a number either way.
class NumberField {
public:
    // Empty unless the dialog has a value for this edit, or for the edit that this bar moves.
    static std::optional<NumberField> OfEdit(DialogSlot& slot, int id);
    static std::optional<NumberField> OfBar(DialogSlot& slot, int id);

    int EditId() const;
    HWND Bar() const;
    bool IsInteger() const { return isInteger_; }

    double Value() const;
    void Store(double value) const;  // An integer loses its fraction.
    void ReadEdit() const;
    void ShowInEdit(bool fullPrecision = false) const;
    void ShowInBar() const;

private:
    NumberField(DialogSlot& slot, bool isInteger, int index)
        : slot_(&slot), isInteger_(isInteger), index_(index) {}

    DialogSlot* slot_;
    bool isInteger_;
    int index_;
};

// The group of any of its buttons, or null.
RadioGroup* FindRadioGroup(DialogValues& values, int id);

// The value of a number field, check box, radio group or plain scroll bar. Both ignore other ids.
std::optional<double> GetDialogValue(DialogSlot& slot, int id);
void SetDialogValue(DialogSlot& slot, int id, double value, bool fullPrecision = false);

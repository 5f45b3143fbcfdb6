// Moves values from a dialog's slot into its controls.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// Makes a value for every control that the window has. If the slot has been open with the same
// controls before, its values and its place are kept; otherwise the template's hold.
void PrepareDialogBuffer(stdlgslot& slot);
void RememberDialogPosition(stdlgslot& slot);

// Shows all the values.
void InitDialogControls(stdlgslot& slot);

// A field for a number or an integer, seen as a number either way.
class NumberField {
public:
    // Empty unless the dialog has a value for this edit, or for the edit that this bar moves.
    static std::optional<NumberField> OfEdit(stdlgslot& slot, int id);
    static std::optional<NumberField> OfBar(stdlgslot& slot, int id);

    int EditId() const;
    HWND Bar() const;
    bool IsInteger() const { return isInteger_; }

    double Value() const;
    void Store(double value) const;  // An integer loses its fraction.
    void ReadEdit() const;
    void ShowInEdit(bool fullPrecision = false) const;
    void ShowInBar() const;

private:
    NumberField(stdlgslot& slot, bool isInteger, int index)
        : slot_(&slot), isInteger_(isInteger), index_(index) {}

    stdlgslot* slot_;
    bool isInteger_;
    int index_;
};

// The group of any of its buttons, or null.
RadioGroup* FindRadioGroup(stdlgvalues& values, int id);

// The value of a number field, check box, radio group or plain scroll bar. Both ignore other ids.
std::optional<double> GetDialogValue(stdlgslot& slot, int id);
void SetDialogValue(stdlgslot& slot, int id, double value, bool fullPrecision = false);

/*
 * Keeps a dialog's stored values and the controls of its window in step. PrepareDialogBuffer
 * counts the controls that the window really has and sizes the value lists to match.
 * InitDialogControls then shows those values, so it has to run second. After that, GetDialogValue
 * and SetDialogValue turn a control id into an index in one of the lists, with NumberField
 * covering the edits and their bars. Nothing here tells the owner about a change; that is left to
 * the callers.
 */
#include "dialogs/engine/bound_values.h"

#include <algorithm>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/scroll_bars.h"
#include "platform/gui/window_text.h"

namespace {

constexpr int kFullPrecisionDigits = 15;

// A stored place outside this may be off the screen by now.
constexpr RECT kRestorablePlaces{-20, -20, 641, 401};

// An id in the range may still have no control, so the size of the list decides too. With three
// check boxes, 8602 has a value and 8603 has none.
template <typename Values>
bool HasValueFor(const Values& values, IdRange range, int id) {
    return range.Has(id) && range.IndexOf(id) < std::ssize(values);
}

// The controls from the start of the range up to the first missing id.
size_t CountControls(const DialogSlot& slot, IdRange range) {
    // A gap hides what follows it: with 8600, 8601 and 8603 the count is 2. A range whose count is
    // zero or negative gives 0.
    int count = 0;
    while (count < range.count && slot.Control(range[count])) ++count;
    return count;
}

// Each block of ten ids holds groups of one size: pairs from 9820, threes from 9830, fours from
// 9840 and fives from 9850. A group is recognised by its first button alone, and the first one
// missing ends its block but not the search. The threes start at 9830, 9833 and 9836; 9839 is left
// over, since a fourth group would run into the next block.
void FindFixedRadioGroups(const DialogSlot& slot, std::vector<RadioGroup>& groups) {
    constexpr int kBlockSize = 10;
    constexpr size_t kMaxGroups = 10;
    int size = 2;
    for (int block = kFixedRadioButtons.first; kFixedRadioButtons.Has(block); block += kBlockSize) {
        for (int first = block; first + size <= block + kBlockSize; first += size) {
            if (!slot.Control(first) || groups.size() == kMaxGroups) break;
            groups.push_back({first, first + size - 1});
        }
        ++size;
    }
}

std::vector<RadioGroup> FindRadioGroups(const DialogSlot& slot) {
    std::vector<RadioGroup> groups;
    FindFixedRadioGroups(slot, groups);
    // The id left out marks the end of a group. Buttons 9860 to 9862 make one group, and the next
    // is looked for at 9864. After a group that reaches the end of the range, `room` is zero or
    // negative, which counts as no controls.
    for (int first = kRadioButtons.first;; first = groups.back().last + 2) {
        const int room = kRadioButtons.count - kRadioButtons.IndexOf(first);
        const int size = static_cast<int>(CountControls(slot, {first, room}));
        if (size == 0) return groups;
        groups.push_back({first, first + size - 1});
    }
}

// The first four lists cover ids without a gap from the start of their ranges, so equal lengths
// mean equal ids. Combos are left out because the fresh values copy them from the slot.
bool HaveSameControls(const DialogValues& a, const DialogValues& b) {
    return a.checks.size() == b.checks.size() && a.pairs.size() == b.pairs.size() &&
           a.ints.size() == b.ints.size() && a.doubles.size() == b.doubles.size() &&
           a.radios.size() == b.radios.size();
}

template <typename Action>
void ForEachNumberField(DialogSlot& slot, Action action) {
    for (const IdRange range : {kIntegerEdits, kNumberEdits}) {
        // The empty result of OfEdit ends the loop at the first id without a value.
        for (int id = range.first; const auto field = NumberField::OfEdit(slot, id); ++id) {
            action(*field);
        }
    }
}

void ShowRadioGroup(const DialogSlot& slot, const RadioGroup& group) {
    // A value of 2 in the group from 9830 checks 9832 and clears the group's other buttons.
    CheckRadioButton(slot.hwnd, group.first, group.last, group.first + group.value);
}

}  // namespace

void PrepareDialogBuffer(DialogSlot& slot) {
    DialogValues fresh{.checks = std::vector<bool>(CountControls(slot, kCheckBoxes)),
                       .pairs = std::vector<int>(CountControls(slot, kPlainBars)),
                       .ints = std::vector<int>(CountControls(slot, kIntegerEdits)),
                       .doubles = std::vector<double>(CountControls(slot, kNumberEdits)),
                       .radios = FindRadioGroups(slot),
                       .combos = slot.values.combos};
    // The kept values stay even if the stored place is out of bounds; the window then remains
    // where it was created.
    if (const auto place = slot.values.position; place && HaveSameControls(slot.values, fresh)) {
        // PtInRect leaves out the right and bottom edges, so x may be -20 to 640 and y -20 to 400.
        if (!PtInRect(&kRestorablePlaces, *place)) return;
        SetWindowPos(slot.hwnd, nullptr, place->x, place->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    // The lists need their sizes before the fields are read, because a NumberField exists only for
    // an id with a place in them. The numbers come from the template's texts; check boxes, plain
    // bars and radio groups start at 0.
    slot.values = std::move(fresh);
    ForEachNumberField(slot, [](NumberField field) { field.ReadEdit(); });
    RememberDialogPosition(slot);
}

void RememberDialogPosition(DialogSlot& slot) {
    RECT frame;
    if (GetWindowRect(slot.hwnd, &frame)) slot.values.position = {frame.left, frame.top};
}

void InitDialogControls(DialogSlot& slot) {
    DialogValues& values = slot.values;
    for (int k = 0; k < std::ssize(values.pairs); ++k) {
        InitScrollControl(slot.Control(kPlainBars[k]));
        SetScrollPos(slot.Control(kPlainBars[k]), SB_CTL, values.pairs[k], TRUE);
    }
    ForEachNumberField(slot, [](NumberField field) {
        if (field.Bar()) InitScrollControl(field.Bar());
        field.ShowInEdit();
        field.ShowInBar();
    });
    for (int k = 0; k < std::ssize(values.checks); ++k) {
        CheckDlgButton(slot.hwnd, kCheckBoxes[k], values.checks[k]);
    }
    for (const RadioGroup& group : values.radios) ShowRadioGroup(slot, group);
    // Filling the controls is not a change by the user, and typing left over from an earlier
    // window must not be read into this one.
    values.change = {};
    values.pendingEdit = 0;
}

// 8203 is the number at index 3, and 9503 the integer at index 3. Id 0, which stands for no
// pending edit, is in neither range and gives an empty result.
std::optional<NumberField> NumberField::OfEdit(DialogSlot& slot, int id) {
    if (HasValueFor(slot.values.doubles, kNumberEdits, id)) {
        return NumberField(slot, false, kNumberEdits.IndexOf(id));
    }
    if (!HasValueFor(slot.values.ints, kIntegerEdits, id)) return {};
    return NumberField(slot, true, kIntegerEdits.IndexOf(id));
}

// Goes through the edit, so 8403 is looked up as 8203 and is empty if that edit has no value.
std::optional<NumberField> NumberField::OfBar(DialogSlot& slot, int id) {
    if (kNumberBars.Has(id)) return OfEdit(slot, kNumberEdits[kNumberBars.IndexOf(id)]);
    if (kIntegerBars.Has(id)) return OfEdit(slot, kIntegerEdits[kIntegerBars.IndexOf(id)]);
    return {};
}

int NumberField::EditId() const { return (isInteger_ ? kIntegerEdits : kNumberEdits)[index_]; }

HWND NumberField::Bar() const {
    return slot_->Control((isInteger_ ? kIntegerBars : kNumberBars)[index_]);
}

double NumberField::Value() const {
    return isInteger_ ? slot_->values.ints[index_] : slot_->values.doubles[index_];
}

void NumberField::Store(double value) const {
    if (isInteger_) {
        slot_->values.ints[index_] = TruncToInt(value);
    } else {
        slot_->values.doubles[index_] = value;
    }
}

void NumberField::ReadEdit() const { Store(ParseNumber(WindowText(slot_->Control(EditId())))); }

void NumberField::ShowInEdit(bool fullPrecision) const {
    const std::string text = isInteger_ ? std::to_string(slot_->values.ints[index_])
                             : fullPrecision
                                 ? FormatDouble(Value(), {.digits = kFullPrecisionDigits})
                                 : FormatDoubleCompact(Value());
    // The new text replaces what was being typed, so nothing is left to read.
    if (slot_->values.pendingEdit == EditId()) slot_->values.pendingEdit = 0;
    // Setting the text sends EN_CHANGE before the call returns. The flag makes OnDialogCommand
    // ignore it; otherwise the field could be marked as pending and its value read back from the
    // displayed text.
    slot_->flags.Set(DialogFlag::SettingControls);
    SetDlgItemTextA(slot_->hwnd, EditId(), text.c_str());
    slot_->flags.Clear(DialogFlag::SettingControls);
}

void NumberField::ShowInBar() const {
    if (const HWND bar = Bar()) {
        SetScrollPos(bar, SB_CTL, ReadScrollParams(bar).PositionOf(Value()), TRUE);
    }
}

// The pointer leads into `values.radios` and is good only until that list is resized or replaced.
RadioGroup* FindRadioGroup(DialogValues& values, int id) {
    const auto found = std::ranges::find_if(values.radios, [id](const RadioGroup& group) {
        return id >= group.first && id <= group.last;
    });
    return found != values.radios.end() ? &*found : nullptr;
}

std::optional<double> GetDialogValue(DialogSlot& slot, int id) {
    DialogValues& values = slot.values;
    if (const auto field = NumberField::OfEdit(slot, id)) return field->Value();
    if (const RadioGroup* group = FindRadioGroup(values, id)) return group->value;
    if (HasValueFor(values.pairs, kPlainBars, id)) return values.pairs[kPlainBars.IndexOf(id)];
    if (!HasValueFor(values.checks, kCheckBoxes, id)) return {};
    return values.checks[kCheckBoxes.IndexOf(id)] ? 1 : 0;
}

void SetDialogValue(DialogSlot& slot, int id, double value, bool fullPrecision) {
    const auto present = GetDialogValue(slot, id);
    // Ids without a value stop here, so the branches below can go by the range alone and the last
    // one must be a check box. An equal value leaves the control untouched.
    if (!present || DoubleEquals(*present, value)) return;

    const int rounded = RoundToInt(value);
    if (const auto field = NumberField::OfEdit(slot, id)) {
        // A field gets the unrounded value, so 2.5 stays 2.5 in a number field, while the other
        // controls take `rounded`.
        field->Store(value);
        field->ShowInEdit(fullPrecision);
        field->ShowInBar();
    } else if (RadioGroup* group = FindRadioGroup(slot.values, id)) {
        group->value = rounded;
        ShowRadioGroup(slot, *group);
    } else if (kPlainBars.Has(id)) {
        slot.values.pairs[kPlainBars.IndexOf(id)] = rounded;
        SetScrollPos(slot.Control(id), SB_CTL, rounded, TRUE);
    } else {
        slot.values.checks[kCheckBoxes.IndexOf(id)] = rounded != 0;
        CheckDlgButton(slot.hwnd, id, rounded != 0);
    }
}

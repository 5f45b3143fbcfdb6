/*
 * Fills the combo boxes whose items the owner supplies and takes the user's choice back into the
 * slot. The position of a ListCombo in the slot gives its control id, counted from the start of
 * kListCombos. A choice arrives by index from the list, or as text when the box loses the focus.
 * SwallowArrowKeys stands apart from this and keeps the left and right arrow keys from a list box.
 */
#include "dialogs/engine/list_controls.h"

#include "dialogs/engine/control_ids.h"
#include "interp/run/message_box.h"
#include "platform/gui/subclass.h"
#include "platform/gui/window_text.h"

namespace {

// A bit of a list box's user data, which a macro may clear to get the keys back.
constexpr LONG_PTR kSwallowsArrows = 1;

// Declared ahead because the procedure and the filter refer to each other.
LRESULT CALLBACK ArrowKeyEditProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
constexpr Subclass kArrowKeyFilter("Quodra.ArrowKeys", ArrowKeyEditProc);

LRESULT CALLBACK ArrowKeyEditProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool isArrow =
        (message == WM_KEYDOWN || message == WM_KEYUP) && (wParam == VK_LEFT || wParam == VK_RIGHT);
    if (isArrow && (GetWindowLongPtrA(list, GWLP_USERDATA) & kSwallowsArrows)) return 1;
    return kArrowKeyFilter.Forward(list, message, wParam, lParam);
}

// False if there is no such item.
bool ChooseItem(ListCombo& combo, LRESULT index) {
    if (index < 0 || index >= std::ssize(combo.items)) return false;
    combo.selected = static_cast<int>(index);
    combo.text = combo.items[index];
    return true;
}

// The beginning of an item is enough to choose it.
bool TakeTypedText(HWND box, ListCombo& combo) {
    const std::string typed = WindowText(box);
    // CB_FINDSTRING looks for a prefix without regard to case, so "gr" finds "Green". Without a
    // match it gives CB_ERR, which is -1 and is refused by ChooseItem.
    const LRESULT found =
        SendMessageA(box, CB_FINDSTRING, -1, reinterpret_cast<LPARAM>(typed.c_str()));
    if (ChooseItem(combo, found)) {
        SetWindowTextA(box, combo.text.c_str());
    } else if (combo.takesOtherText) {
        combo.selected.reset();
        combo.text = typed;
    } else {
        // Only the box shows the failure; the combo keeps its former choice and text.
        SetWindowTextA(box, "Error");
        return false;
    }
    return true;
}

}  // namespace

void FillDialogCombos(DialogSlot& slot) {
    int id = kListCombos.first;
    for (ListCombo& combo : slot.values.combos) {
        const HWND box = slot.Control(id++);
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo.items) {
            SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // Renews the text from the item. An index outside the list leaves the text as it was.
        if (combo.selected) ChooseItem(combo, *combo.selected);
        SetWindowTextA(box, combo.text.c_str());
    }
}

bool OnListComboCommand(DialogSlot& slot, const DialogMessage& command) {
    const int index = kListCombos.IndexOf(command.Id());
    if (index >= std::ssize(slot.values.combos)) return false;
    ListCombo& combo = slot.values.combos[index];
    const HWND box = slot.Control(command.Id());
    // CBN_ERRSPACE is -1, but HIWORD yields 65535 for it; the cast makes the two match.
    switch (static_cast<short>(command.Notification())) {
        case CBN_SELCHANGE: return ChooseItem(combo, SendMessageA(box, CB_GETCURSEL, 0, 0));
        case CBN_KILLFOCUS: return TakeTypedText(box, combo);
        case CBN_ERRSPACE: ShowMessageBox("CB Out of Space", "CB MSG", MB_OK); return false;
        default: return false;
    }
}

void SwallowArrowKeys(HWND list) {
    if (!(GetWindowLongA(list, GWL_STYLE) & LBS_MULTICOLUMN)) {
        SetWindowLongPtrA(list, GWLP_USERDATA, kSwallowsArrows);
    }
    kArrowKeyFilter.Install(list);
}

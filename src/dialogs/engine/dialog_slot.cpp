/*
 * Holds the slots and the lists of open windows. A slot stays in its map for good, so references
 * to it remain valid while others are added. The live windows and the modeless ones are listed
 * apart from the slots, and they come and go as dialogs open and close.
 */
#include "dialogs/engine/dialog_slot.h"

#include <map>

namespace {

std::map<int, DialogSlot> g_DialogSlots;
std::map<HWND, DialogSlot*> g_LiveDialogs;
std::vector<HWND> g_ModelessWnds;

}  // namespace

DialogSlot& GetDialogSlot(int id) {
    return g_DialogSlots.try_emplace(id, DialogSlot{.id = id}).first->second;
}

DialogSlot* FindDialogSlot(HWND window) {
    const auto found = g_LiveDialogs.find(window);
    return found != g_LiveDialogs.end() ? found->second : nullptr;
}

void RegisterDialogWindow(HWND window, DialogSlot& slot) {
    g_LiveDialogs[window] = &slot;
    slot.hwnd = window;
}

void UnregisterDialogWindow(HWND window) {
    // This comes first, because the slot cannot be found once the entry is erased.
    if (DialogSlot* slot = FindDialogSlot(window)) slot->hwnd = nullptr;
    g_LiveDialogs.erase(window);
}

void ClearDialogBusyFlags() {
    for (const auto& [window, slot] : g_LiveDialogs) slot->flags.Clear(DialogFlag::Busy);
}

void AddModelessWindow(HWND window) { g_ModelessWnds.push_back(window); }

bool RemoveModelessWindow(HWND window) { return std::erase(g_ModelessWnds, window) != 0; }

// A dialog that takes the message may change the list, but then the loop ends.
bool FilterDialogMessage(MSG& message) {
    for (size_t k = g_ModelessWnds.size(); k-- > 0;) {
        if (IsDialogMessageA(g_ModelessWnds[k], &message)) return true;
    }
    return false;
}

int DispatchDialogCallback(DialogSlot& slot, const DialogMessage& message) {
    // With 0 the engine carries on as if there were no owner.
    if (!slot.owner || slot.flags.Has(DialogFlag::SettingControls)) return 0;
    return slot.owner(slot, message);
}

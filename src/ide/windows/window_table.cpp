#include "ide/windows/window_table.h"

#include <algorithm>

#include "ide/last_folder.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"

namespace {

std::vector<EditWindow*> g_EditWindows;
int g_WantedWindowNumber = 0;

}  // namespace

const std::vector<EditWindow*>& EditWindows() { return g_EditWindows; }

EditWindow* CurrentEditWindow() { return g_EditWindows.empty() ? nullptr : g_EditWindows.back(); }

EditWindow* PreviousEditWindow() {
    return g_EditWindows.size() < 2 ? nullptr : g_EditWindows[g_EditWindows.size() - 2];
}

EditWindow* EditWindowOfNumber(int number) {
    const auto found = std::ranges::find(
        g_EditWindows, number, [](const EditWindow* window) { return window->Frame().Number(); });
    return found == g_EditWindows.end() ? nullptr : *found;
}

void SetCurrentEditWindow(EditWindow& window) {
    if (&window == CurrentEditWindow()) return;
    ForgetEditWindow(window);
    g_EditWindows.push_back(&window);
    RememberFileFolder(window.Document().GetPathName());
}

void ForgetEditWindow(EditWindow& window) { std::erase(g_EditWindows, &window); }

ScopedValue<int> ReserveWindowNumber(int number) { return {g_WantedWindowNumber, number}; }

int NextWindowNumber() {
    if (g_WantedWindowNumber != 0 && !EditWindowOfNumber(g_WantedWindowNumber)) {
        return g_WantedWindowNumber;
    }
    for (int number = 1; IsOrdinaryWindowNumber(number); ++number) {
        if (!EditWindowOfNumber(number)) return number;
    }
    return 0;
}

void UpdateEditStatus() {
    for (const EditWindow* window : g_EditWindows) window->Frame().OnUpdateFrameTitle();
}

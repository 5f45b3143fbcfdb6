/*
 * Keeps window rectangles in a map by name, fills an entry from the ini file when its name is
 * first used, and writes the changed ones back in WriteWindowPositions. Saving and restoring both
 * go through AccessWindowPos, which hands out a reference into the map, so a caller changes the
 * entry in place and sets modified to have it written.
 */
#include "ide/window_positions.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/numbers/number_text.h"
#include "ide/options.h"
#include "platform/config/ini_file.h"
#include "platform/gui/painting.h"

namespace {

constexpr char kSection[] = "Windows";

// kMaximised contains the bit of kNormal, so only 0x02 tells them apart. A maximised window that
// is open has the state 0x13, which stands as 19 in the ini file.
enum State { kNormal = 0x01, kMaximised = 0x03, kOpen = 0x10, kMayLieAboveScreen = 0x20 };

struct WindowPosition {
    int x, y, width, height, state;
    bool modified = false;
};

std::map<std::string, WindowPosition> g_StoreWndPos;

// With icons of 32 pixels, a width or height must be at least 41 to count.
bool IsUsableSize(const WindowPosition& position) {
    constexpr int kMargin = 8;
    return position.width > GetSystemMetrics(SM_CXICON) + kMargin &&
           position.height > GetSystemMetrics(SM_CYICON) + kMargin &&
           std::max(position.width, position.height) <= SHRT_MAX;
}

// A child window counts from its parent's corner.
WindowPosition QueryWindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    }
    return {rect.left, rect.top, Width(rect), Height(rect), kNormal};
}

// Numbers that are missing at the end keep the values that they have.
std::optional<WindowPosition> ParsePosition(std::string_view text, WindowPosition position) {
    for (int* field :
         {&position.x, &position.y, &position.width, &position.height, &position.state}) {
        const auto number = ParseDecimalInt(text);
        if (number.length == 0) break;
        *field = number.value;
        text.remove_prefix(number.length);
    }
    // Text that is left over, from a sixth field or a word among the numbers, refuses the whole
    // entry.
    return text.empty() && IsUsableSize(position) ? std::optional(position) : std::nullopt;
}

WindowPosition& AccessWindowPos(HWND window, const std::string& name) {
    // The window's present rectangle serves as the default. The ini file is asked only for a new
    // name, so it cannot overwrite what has been followed in memory since.
    const auto [entry, isNew] = g_StoreWndPos.try_emplace(name, QueryWindowRect(window));
    WindowPosition& position = entry->second;
    const std::string stored = isNew ? ProgramIni().GetString(kSection, name) : "";
    if (stored.empty()) return position;
    if (const auto parsed = ParsePosition(stored, position)) return position = *parsed;
    NoteDamagedSetting(kSection, name);
    return position;
}

// On a full-screen area 1920 wide, a stored x of 3000 becomes 1792. A window 800 wide at -2000
// comes back to -736, which leaves 64 of its pixels at the left edge.
POINT WithinReach(const WindowPosition& position) {
    constexpr int kVisibleAtRight = 128;
    constexpr int kVisible = 64;
    constexpr int kBorder = 8;
    const int x = std::min(position.x, GetSystemMetrics(SM_CXFULLSCREEN) - kVisibleAtRight);
    const int y = std::min(position.y, GetSystemMetrics(SM_CYFULLSCREEN) - kVisible);
    return {std::max(x, std::min(kVisible - position.width, -kBorder)),
            position.state & kMayLieAboveScreen ? y : std::max(y, -kBorder)};
}

}  // namespace

void SaveWindowPos(HWND window, const std::string& name, bool closedByUser) {
    const WindowPosition now = QueryWindowRect(window);
    if (IsIconic(window) || !IsUsableSize(now)) return;
    WindowPosition& stored = AccessWindowPos(window, name);
    if (!IsZoomed(window)) stored = now;
    stored.state = (IsZoomed(window) ? kMaximised : kNormal) | (closedByUser ? 0 : kOpen);
    stored.modified = true;
}

void RestoreWindowPos(HWND window, const std::string& name) {
    if (IsZoomed(window)) return;
    WindowPosition& stored = AccessWindowPos(window, name);
    // Has to come before the next line, which sets the bit tested here. An entry not yet marked as
    // open changes by being opened, and so must be written.
    stored.modified |= !(stored.state & kOpen);
    stored.state |= kOpen;
    const POINT corner = WithinReach(stored);
    MoveWindow(window, corner.x, corner.y, stored.width, stored.height, FALSE);
}

void WriteWindowPositions() {
    for (const auto& [name, at] : g_StoreWndPos) {
        if (!at.modified) continue;
        ProgramIni().WriteString(
            kSection, name, Format("%d %d %d %d %d", at.x, at.y, at.width, at.height, at.state));
    }
}

bool HasMovedOrResized(LPARAM change) {
    constexpr UINT kNeither = SWP_NOSIZE | SWP_NOMOVE;
    return (reinterpret_cast<const WINDOWPOS*>(change)->flags & kNeither) != kNeither;
}

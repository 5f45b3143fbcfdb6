// The keys that ExtMenu.ini binds to commands.
#pragma once

#include <optional>
#include <string_view>

#include "platform/win32.h"

struct Hotkey {
    UINT key = 0;  // a virtual key
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool operator==(const Hotkey&) const = default;
};

// The letters s, c and a stand for the modifiers, so that their full names do too. The key is F1,
// F2 and so on, a key's name in single quotes, or its code: "Ctrl+F4", "sa 'Home'", "c 0x41".
std::optional<Hotkey> ParseHotkey(std::string_view text);

#include "ide/menus/hotkeys.h"

#include <string>

#include "base/ascii.h"
#include "base/numbers/number_text.h"
#include "platform/text_case.h"

namespace {

// As the keyboard layout calls it. Without the mark, Home and its like are keys of the number pad.
std::string KeyName(UINT key) {
    constexpr LONG kExtendedKey = 0x100;
    const bool extended =
        (key >= VK_PRIOR && key <= VK_DELETE) || key == VK_CLEAR || key == VK_DIVIDE;
    const LONG scanCode = MapVirtualKeyA(key, MAPVK_VK_TO_VSC) | (extended ? kExtendedKey : 0);
    char name[64];
    return std::string(name, GetKeyNameTextA(scanCode << 16, name, sizeof name));
}

UINT KeyOfName(std::string_view name) {
    for (UINT key = VK_BACK; key <= VK_OEM_102 && !name.empty(); ++key) {
        if (CompareNoCase(KeyName(key), name) == 0) return key;
    }
    return 0;
}

UINT KeyOfCode(std::string_view text) {
    return StartsWithNoCase(text, "0x") ? ParseUnsigned(text.substr(2), 16).value
                                        : ParseUnsigned(text, 10).value;
}

}  // namespace

std::optional<Hotkey> ParseHotkey(std::string_view text) {
    Hotkey hotkey;
    const auto with = [&](UINT key) {
        hotkey.key = key;
        return key > 0 && key <= UINT8_MAX ? std::optional(hotkey) : std::nullopt;
    };
    for (bool inModifier = false; !text.empty(); text.remove_prefix(1)) {
        const char c = ToLower(text.front());
        const std::string_view rest = text.substr(1);
        if (c == 's' || c == 'c' || c == 'a') {
            (c == 's' ? hotkey.shift : c == 'c' ? hotkey.control : hotkey.alt) = true;
            inModifier = true;
        } else if (c == ' ' || c == '+' || c == '-') {
            inModifier = false;
        } else if (c == 'f' && !inModifier && !rest.empty() && IsDigit(rest.front())) {
            const int number = ParseDecimalInt(rest).value;
            return with(number >= 1 ? VK_F1 + number - 1 : 0);
        } else if (c == '\'') {
            return with(KeyOfName(rest.substr(0, rest.find('\''))));
        } else if (IsDigit(c)) {
            return with(KeyOfCode(text));
        }
    }
    return std::nullopt;
}

// Types and clicks in the user's place, into whichever window has the focus.

#include <string>

#include "interp/dispatch.h"
#include "platform/win32.h"
#include "services/builtins.h"
#include "services/system/pause.h"

namespace {

// The first three are also how Windows tells the modifiers that a character needs.
enum class Typing : uint32_t {
    Shift = 0x01,
    Ctrl = 0x02,
    Alt = 0x04,
    OwnModifiers = 0x10,  // Each character adds its own to those that are held.
    Slowly = 0x20,
};
DECLARE_FLAGS(Typing);

constexpr auto kModifiers = Typing::Shift | Typing::Ctrl | Typing::Alt;

struct KeyCombo {
    uint8_t key;
    Flags<Typing> modifiers;

    // The key is the low byte of a code, and the modifiers follow it.
    static KeyCombo FromCode(int32_t code) {
        return {static_cast<uint8_t>(code), Flags<Typing>::FromBits(code >> 8) & kModifiers};
    }
};

std::optional<KeyCombo> KeysOfCharacter(char character) {
    const SHORT code = VkKeyScanA(character);
    return code == -1 ? std::nullopt : std::optional(KeyCombo::FromCode(code));
}

void MoveKey(uint8_t key, bool down) {
    const auto button = [](DWORD event) { mouse_event(event, 0, 0, 0, 0); };
    switch (key) {
        case 0: return;
        case VK_LBUTTON: return button(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
        case VK_RBUTTON: return button(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
        case VK_MBUTTON: return button(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP);
        default:
            keybd_event(key, MapVirtualKeyA(key, MAPVK_VK_TO_VSC), down ? 0 : KEYEVENTF_KEYUP, 0);
    }
}

void KeyDown(uint8_t key) { MoveKey(key, true); }
void KeyUp(uint8_t key) { MoveKey(key, false); }

class HeldModifiers {
public:
    explicit HeldModifiers(Flags<Typing> modifiers) : modifiers_(modifiers) {
        if (modifiers_.Has(Typing::Shift)) KeyDown(VK_SHIFT);
        if (modifiers_.Has(Typing::Ctrl)) KeyDown(VK_CONTROL);
        if (modifiers_.Has(Typing::Alt)) KeyDown(VK_MENU);
    }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;
    ~HeldModifiers() {
        if (modifiers_.Has(Typing::Alt)) KeyUp(VK_MENU);
        if (modifiers_.Has(Typing::Ctrl)) KeyUp(VK_CONTROL);
        if (modifiers_.Has(Typing::Shift)) KeyUp(VK_SHIFT);
    }

private:
    const Flags<Typing> modifiers_;
};

// Slow typing is for programs that poll the keyboard instead of reading its messages.
void PressKeyCombo(KeyCombo combo, bool slowly) {
    constexpr DWORD kHoldMs = 10, kBetweenKeysMs = 16;
    {
        const HeldModifiers held(combo.modifiers);
        if (slowly && !combo.modifiers.Empty()) Sleep(kHoldMs);
        KeyDown(combo.key);
        if (slowly) Sleep(kHoldMs);
        KeyUp(combo.key);
    }
    if (slowly) Pause(kBetweenKeysMs);
}

// Four digits, since the leading zero chooses the Windows code page.
void TypeAltCode(uint8_t character) {
    const HeldModifiers held(Typing::Alt);
    for (const int place : {1000, 100, 10, 1}) {
        PressKeyCombo({static_cast<uint8_t>(VK_NUMPAD0 + character / place % 10)}, false);
    }
}

void TypeText(std::string_view text, bool slowly) {
    for (const char character : text) {
        const auto combo = KeysOfCharacter(character);
        combo ? PressKeyCombo(*combo, slowly) : TypeAltCode(character);
    }
}

void TypeWithModifiersHeld(std::string_view text, Flags<Typing> options) {
    const HeldModifiers held(options);
    for (const char character : text) {
        auto combo = KeysOfCharacter(character);
        if (!combo) continue;
        combo->modifiers.Clear(options.Has(Typing::OwnModifiers) ? options : kModifiers);
        PressKeyCombo(*combo, options.Has(Typing::Slowly));
    }
}

void PressKeyCode(int32_t code) {
    constexpr int32_t kOnlyDown = 0x10000, kOnlyUp = 0x20000;
    const KeyCombo combo = KeyCombo::FromCode(code);
    if (code < kOnlyDown) PressKeyCombo(combo, false);
    if (code & kOnlyDown) KeyDown(combo.key);
    if (code & kOnlyUp) KeyUp(combo.key);
}

// PostKeyString text [, count or negated options]
// PostKeyString "", key code
Error PostKeyString(Invocation& invocation) {
    const std::string text =
        invocation.Text(0);  // A copy: macro code can run while we type slowly.
    const int32_t n = invocation.Int(1);
    if (n > 0) {
        text.empty() ? PressKeyCode(n) : TypeText(text.substr(0, n), false);
    } else if (const auto options = Flags<Typing>::FromBits(-int64_t{n});
               options.Without(Typing::OwnModifiers | Typing::Slowly).Empty()) {
        TypeText(text, options.Has(Typing::Slowly));
    } else {
        TypeWithModifiersHeld(text, options);
    }
    return Error::None;
}

constexpr Builtin kKeyEmulationBuiltins[] = {
    {Command::PostKeyString, PostKeyString},
};

}  // namespace

void RegisterKeyEmulationBuiltins() { RegisterBuiltins(kKeyEmulationBuiltins); }

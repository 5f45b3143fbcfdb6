/*
 * Checks which keys and mouse buttons PostKeyString presses, and in what order. The first test
 * sets low-level hooks that note the strokes in g_Strokes and swallow them, then compares the
 * notes with a table. The second uses no hooks and reads what a real edit window has received.
 */
#include <map>

#include "system/system_fixture.h"

namespace {

// Keys going down (+) and up (-), as Windows was given them. No window gets to see them.
std::string g_Strokes;

void Note(bool down, const std::string& name) {
    g_Strokes += (g_Strokes.empty() ? "" : " ") + ((down ? "+" : "-") + name);
}

// The left and the general modifier codes share a name, so the table need not tell them apart.
std::string KeyName(DWORD key) {
    static const std::map<DWORD, std::string> kNames = {
        {VK_SHIFT, "Shift"}, {VK_LSHIFT, "Shift"}, {VK_CONTROL, "Ctrl"}, {VK_LCONTROL, "Ctrl"},
        {VK_MENU, "Alt"},    {VK_LMENU, "Alt"},    {VK_F5, "F5"},
    };
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "pad" + std::to_string(key - VK_NUMPAD0);
    return kNames.contains(key) ? kNames.at(key) : std::string(1, static_cast<char>(key));
}

// Windows calls a low-level hook in the thread that set it, while that thread handles messages, so
// g_Strokes needs no lock. A nonzero answer keeps the stroke from going further.
LRESULT CALLBACK SwallowKey(int, WPARAM, LPARAM details) {
    const auto& stroke = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(details);
    EXPECT_EQ(stroke.scanCode, MapVirtualKeyA(stroke.vkCode, MAPVK_VK_TO_VSC));
    Note(!(stroke.flags & LLKHF_UP), KeyName(stroke.vkCode));
    return TRUE;
}

LRESULT CALLBACK SwallowButton(int, WPARAM message, LPARAM) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        Note(message == WM_LBUTTONDOWN, "left");
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
        Note(message == WM_RBUTTONDOWN, "right");
    if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP)
        Note(message == WM_MBUTTONDOWN, "middle");
    return TRUE;
}

using Hook = UniqueHandle<HHOOK, UnhookWindowsHookEx>;
using KeyEmulation = SystemTest;

TEST_F(KeyEmulation, PressesAndReleasesInOrder) {
    // A capital adds Shift unless it is held already. 0xE4 is 228, so it is typed as Alt with 0,
    // 2, 2, 8 on the number pad, but it is left out while Ctrl is held. 0x774 is F5 (0x74) plus
    // 0x700 for the three modifiers. One literal is split since \xE4B would be read as a single
    // escape.
    const std::pair<std::string, std::string> cases[] = {
        {R"("aB")", "+A -A +Shift +B -B -Shift"},
        {R"("abc", 2)", "+A -A +B -B"},
        {R"("a", 500)", "+A -A"},
        {R"("aB", -0x30)", "+A -A +Shift +B -B -Shift"},
        {"\"\xE4\"", "+Alt +pad0 -pad0 +pad2 -pad2 +pad2 -pad2 +pad8 -pad8 -Alt"},
        {"\"a\xE4"
         "B\", -2",
         "+Ctrl +A -A +B -B -Ctrl"},
        {R"("aB", -0x14)", "+Alt +A -A +Shift +B -B -Shift -Alt"},
        {R"("B", -0x13)", "+Shift +Ctrl +B -B -Ctrl -Shift"},
        {R"("", 0x774)", "+Shift +Ctrl +Alt +F5 -F5 -Alt -Ctrl -Shift"},
        {R"("", 0x100)", "+Shift -Shift"},
        {R"("", 0x10141)", "+A"},
        {R"("", 0x20041)", "-A"},
        {R"("", 1)", "+left -left"},
        {R"("", 0x202)", "+Ctrl +right -right -Ctrl"},
        {R"("", 4)", "+middle -middle"},
        {R"("")", ""},
    };
    const HMODULE self = GetModuleHandleA(nullptr);
    const Hook keys(SetWindowsHookExA(WH_KEYBOARD_LL, SwallowKey, self, 0));
    const Hook buttons(SetWindowsHookExA(WH_MOUSE_LL, SwallowButton, self, 0));
    for (const auto& [parameters, strokes] : cases) {
        g_Strokes.clear();
        ExpectClean("PostKeyString " + parameters);
        EXPECT_EQ(g_Strokes, strokes) << parameters;
    }
}

// Slowly, the keys arrive while the macro runs; the quick ones at the latest when it ends.
TEST_F(KeyEmulation, TypesIntoTheWindowWithTheFocus) {
    const UniqueHandle<HWND, DestroyWindow> edit(CreateWindowExA(
        0, "EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr));
    // Windows may refuse a change of the foreground window, so it is asked for again until it
    // holds.
    ASSERT_TRUE(Eventually([&] {
        SetForegroundWindow(edit.Get());
        return GetForegroundWindow() == edit.Get() && GetFocus() == edit.Get();
    }));
    // The last stroke, 8, is the backspace key, which takes away the "?".
    ExpectClean("PostKeyString \"Hi, \", -0x20\nPostKeyString \"World!?\"\nPostKeyString \"\", 8");
    EXPECT_TRUE(Eventually([&] { return WindowText(edit.Get()) == "Hi, World!"; }))
        << WindowText(edit.Get());
}

}  // namespace

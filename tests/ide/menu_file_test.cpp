// The grammar of ExtMenu.ini, on a menu of the test's own.
#include "ide/menus/menu_file.h"

#include "driver.h"

namespace {

// The command number of the one built-in item, by which the tests recognise it.
constexpr UINT kRun = 7;

class MenuFile : public testing::Test {
protected:
    // Builds a bar with four popups, of which Execute, at position 1, has an item. The popups
    // belong to the bar once appended.
    MenuFile() {
        for (const char* name : {"&File", "E&xecute", "&Window", "&Help"}) {
            AppendMenuA(bar_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), name);
        }
        AppendMenuA(GetSubMenu(bar_.Get(), 1), 0, kRun, "&Run now...\tF5");
    }

    // Changes bar_ itself, so a second Load in one test adds to what the first has left there.
    UserMenus Load(std::string_view text) { return LoadUserMenus(WithCrLf(text), bar_.Get()); }

    // Items are followed by a comma, and popups by their items in brackets.
    static std::string Outline(HMENU menu) {
        std::string outline;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[MAX_PATH] = "";
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            const HMENU popup = GetSubMenu(menu, i);
            // A separator has no text and shows as a dash. A popup Tools with the one item Tool
            // gives "Tools(Tool,)".
            outline += (*text ? text : "-") + (popup ? '(' + Outline(popup) + ')' : ",");
        }
        return outline;
    }

    MenuHandle bar_{CreateMenu()};
};

TEST_F(MenuFile, PutsItemsWhereTheirSectionAndPositionSay) {
    // Lines before the first section go to the bar. Names match without regard to case or
    // ampersand, and "run" is enough to delete "Run now...". The second More makes no second
    // popup, a position of 500 means the end, and a new section such as Tools becomes a popup at
    // the end of the bar. Nothing after the \x1A is read.
    Load(
        "Top = /p 0, a  ; the bar keeps its last two popups last\n"
        "[Main: execute]\n"
        "SEPARATOR\n"
        "More\n"
        "More\n"
        "First = /P0, b\n"
        "run = /d,\n"
        "[Execute:More]\n"
        "Deep = c | Deeper = /p 500, d\n"
        "[Tools:ignored]\n"
        "Tool = /d, /m, e\n"
        "[Button]\n"
        "Unseen = f\n"
        "\x1A\n[Too late]\n");
    EXPECT_EQ(Outline(bar_.Get()),
              "&File()E&xecute(First,-,More(Deep,Deeper,))Top,&Window()&Help()Tools(Tool,)");
}

TEST_F(MenuFile, SwitchesChooseWhatACommandDoes) {
    using enum UserCommand::Kind;
    // Without a switch, brackets make a command string and anything else starts a macro. A switch
    // outranks the brackets, as in "/C, [odd name]", and a semicolon inside brackets starts no
    // comment.
    const struct {
        const char* value;
        UserCommand::Kind kind;
        const char* text;
    } cases[] = {
        {"tool * a, b", StartMacro, "tool * a, b"},
        {"[a = 1; b] ; comment", CommandString, "[a = 1; b]"},
        {"/C, [odd name]", CallMacro, "[odd name]"},
        {"/v,/q,x", CallCommon, "x"},
        {"/s, x", SeparateProcess, "x"},
        {"/e, x=a*b", CommandString, "x=a*b"},
        {"/b caption, /w, x.txt", OpenFile, "x.txt"},
    };
    for (const auto& [value, kind, text] : cases) {
        const UserMenus menus = Load(std::string("Item = ") + value);
        // The result holds the commands of this Load alone, though the bar still has the items of
        // earlier rounds.
        ASSERT_EQ(menus.commands.size(), 1u) << value;
        EXPECT_EQ(menus.commands[0].kind, kind) << value;
        EXPECT_EQ(menus.commands[0].text, text);
    }
}

TEST_F(MenuFile, BindsKeysToOwnAndBuiltInItems) {
    std::string text = "[Execute]\nRun  now = *F4\nRun = /a F2, own\nRun = *no key\nAbsent = *F3\n";
    // With the two good lines above this makes 62 bindings, of which 50 are kept. The surplus
    // lines are not reported as faulty.
    for (int i = 0; i < 60; ++i) text += "Run = *F9\n";
    const UserMenus menus = Load(text);
    ASSERT_EQ(menus.bindings.size(), 50u);
    // A key alone binds the built-in item, whose name matches despite the extra blank. With a
    // command behind it, as in the second line, the key goes to the new user item.
    EXPECT_EQ(menus.bindings[0].command, kRun);
    EXPECT_EQ(menus.bindings[1].command, UINT{IDM_USER_FIRST});
    EXPECT_EQ(menus.faultyLines, (Texts{"Run = *no key", "Absent = *F3"}));
}

// A key shows in the menu where the item's name gives it after a tab.
TEST_F(MenuFile, ShowsTheKeysThatNamesGive) {
    const UserMenus menus =
        Load("[Execute]\nTidy = /a Shift+F2, tidy\nSort\tCtrl+F2 = *c F2, sort\n");
    // Tidy shows no key, as its name gives none, but it is bound all the same.
    EXPECT_EQ(Outline(GetSubMenu(bar_.Get(), 1)), "&Run now...\tF5,Tidy,Sort\tCtrl+F2,");
    ASSERT_EQ(menus.bindings.size(), 2u);
    EXPECT_EQ(menus.bindings[0].hotkey, (Hotkey{VK_F2, true}));
    EXPECT_EQ(menus.bindings[1].hotkey, (Hotkey{VK_F2, false, true}));
}

TEST(Hotkey, IsReadFromModifiersAndAKey) {
    // The flags after the key are Shift, Ctrl and Alt, in this order. A number is the key code
    // itself, so "s 66" is Shift+B. In "cF4" the letters all go to the modifier, which leaves Ctrl
    // with key code 4, while a blank as in "c F4" would keep the function key.
    const std::pair<const char*, std::optional<Hotkey>> cases[] = {
        {"F12", Hotkey{VK_F12}},         {"Shift+Ctrl-Alt f4", Hotkey{VK_F4, true, true, true}},
        {"cF4", Hotkey{4, false, true}}, {"a 0X41", Hotkey{'A', false, false, true}},
        {"s 66", Hotkey{'B', true}},     {"Ctrl+'s'", Hotkey{'S', false, true}},
        {"'home'", Hotkey{VK_HOME}},     {"'no such key'", std::nullopt},
        {"Ctrl+", std::nullopt},         {"F0", std::nullopt},
        {"999", std::nullopt},
    };
    for (const auto& [text, hotkey] : cases) EXPECT_EQ(ParseHotkey(text), hotkey) << text;
}

}  // namespace

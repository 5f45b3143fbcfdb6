// Reads ExtMenu.ini into a menu bar. docs/ide.md describes the file.
//
//   [Tools]
//   Tidy up = /a Ctrl+F4, /c, tidy * Start
#pragma once

#include <string>
#include <vector>

#include "ide/menus/hotkeys.h"

struct UserCommand {
    enum class Kind { StartMacro, CallMacro, CallCommon, SeparateProcess, CommandString, OpenFile };

    Kind kind;
    std::string text;  // a command string, or a file's name and what follows its '*'
};

struct KeyBinding {
    Hotkey hotkey;
    UINT command;
};

struct UserMenus {
    std::vector<UserCommand> commands;  // their ids count from IDM_USER_FIRST
    std::vector<KeyBinding> bindings;
    std::vector<std::string> faultyLines;
};

UserMenus LoadUserMenus(const std::string& text, HMENU menuBar);

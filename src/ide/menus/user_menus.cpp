#include "ide/menus/user_menus.h"

#include <algorithm>

#include "base/scoped.h"
#include "ide/framework/application.h"
#include "ide/menus/menu_file.h"
#include "ide/resource_ids.h"
#include "ide/separate_process.h"
#include "ide/windows/text_windows.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/calls/nested_run.h"
#include "platform/files/file_doc.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

using Kind = UserCommand::Kind;

UserMenus g_UserMenus;

std::string InStartFolder(std::string_view name, std::string_view extension = {}) {
    const std::string& folder = g_StartDir.empty() ? g_ProgramDir : g_StartDir;
    return MakeFullPath(folder, name, extension).value_or(std::string(name));
}

void ReportFaultyLines(const std::string& path) {
    if (g_UserMenus.faultyLines.empty()) return;
    std::string text = "These lines of " + path + " name no key, or no item for it:\n";
    for (const std::string& line : g_UserMenus.faultyLines) text += '\n' + line;
    Application::Instance().DoMessageBox(text);
}

// Like a call in a command string, it runs at once if the macro is paused.
void CallMacro(MacroRequest request) {
    const ScopedValue flags(g_Run.mainEval.flags, g_Run.mainEval.flags | Interp::CommandString);
    RequestMacroStart(std::move(request));
}

void RunFileCommand(const UserCommand& command) {
    const std::string_view text = command.text;
    const size_t star = std::min(text.find('*'), text.size());
    const std::string path = InStartFolder(TrimBlanks(text.substr(0, star)), "mac");
    const std::string label(TrimBlanks(text.substr(std::min(star + 1, text.size()))));
    switch (command.kind) {
        case Kind::CallMacro: return CallMacro({MacroStart::Call, path, label});
        case Kind::CallCommon: return CallMacro({MacroStart::CallCommon, path, label});
        case Kind::SeparateProcess: return StartSeparateProcess(path);
        case Kind::OpenFile: OpenTextWindow(path); return;
        default: return RequestMacroStart({MacroStart::Replace, path, label});
    }
}

}  // namespace

void SetupUserMenus(HWND mainWindow) {
    const std::string path = InStartFolder("ExtMenu.ini");
    const GlobalBlock file = FindFile(path) ? LoadFileToBuffer(path) : GlobalBlock();
    if (!file) return;
    if (file.Text().find('\0') != std::string_view::npos) {
        return g_FileFeedback.report(FileProblem::CannotLoad, path);
    }
    g_UserMenus = LoadUserMenus(std::string(file.Text()), GetMenu(mainWindow));
    DrawMenuBar(mainWindow);
    ReportFaultyLines(path);
}

void RunUserMenuCommand(UINT id) {
    if (id - IDM_USER_FIRST >= g_UserMenus.commands.size()) return;
    const UserCommand& command = g_UserMenus.commands[id - IDM_USER_FIRST];
    if (command.kind != Kind::CommandString) return RunFileCommand(command);
    (void)ExecCommandLine(command.text, true);
}

bool TranslateHotkey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    const auto key = static_cast<UINT>(message.wParam);
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;

    const Hotkey pressed{key, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                         GetKeyState(VK_MENU) < 0};
    const auto binding = std::ranges::find(g_UserMenus.bindings, pressed, &KeyBinding::hotkey);
    return binding != g_UserMenus.bindings.end() &&
           PostMessageA(Application::Instance().MainWindow(), WM_COMMAND, binding->command, 0);
}

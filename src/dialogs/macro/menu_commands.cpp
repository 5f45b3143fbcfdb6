#include "dialogs/macro/menu_commands.h"

#include "dialogs/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"

namespace {

enum class MenuQuery { NewCommand, LastCommand, Window, Menu, IsChecked, ToggleCheck, ItemText };

UINT g_MenuCommand = 0;  // Until the macro has fetched it.
UINT g_LastMenuCommand = 0;
HWND g_MenuWindow = nullptr;

bool IsChecked(HMENU menu, UINT item) {
    constexpr UINT kNoSuchItem = ~0u;
    const UINT state = GetMenuState(menu, item, MF_BYCOMMAND);
    return state != kNoSuchItem && (state & MF_CHECKED);
}

// !Menue[query]
Error Menue(Invocation& invocation) {
    const UINT item = g_LastMenuCommand;
    const HMENU menu = GetMenu(g_MenuWindow);
    switch (MenuQuery{invocation.Int(0)}) {
        case MenuQuery::NewCommand: return invocation.Return(std::exchange(g_MenuCommand, 0));
        case MenuQuery::LastCommand: return invocation.Return(item);
        case MenuQuery::Window: return invocation.ReturnAddress(g_MenuWindow);
        case MenuQuery::Menu: return invocation.ReturnAddress(menu);
        case MenuQuery::ToggleCheck:
            CheckMenuItem(menu, item, IsChecked(menu, item) ? MF_UNCHECKED : MF_CHECKED);
            [[fallthrough]];
        case MenuQuery::IsChecked: return invocation.Return(IsChecked(menu, item));
        case MenuQuery::ItemText: {
            auto& text = invocation.Cells().strResult;
            const bool hasText =
                menu && GetMenuStringA(menu, item, text.data(), text.size(), MF_BYCOMMAND) > 0;
            return invocation.ReturnAddress(hasText ? text.data() : nullptr);
        }
    }
    return invocation.Return(0);
}

constexpr SystemVariable kMenuVariables[] = {
    {SysVar::Menue, Menue},
};

}  // namespace

void NoteMenuCommand(HWND dialog, UINT command) {
    g_MenuCommand = command;
    if (command != 0) g_LastMenuCommand = command;
    g_MenuWindow = dialog;
}

void RegisterMenuVariables() { RegisterSystemVariables(kMenuVariables); }

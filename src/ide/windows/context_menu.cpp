/*
 * Builds the menu anew for each click, waits for a choice and passes it on. Debugger ids go to
 * DispatchRunCommand, the others as WM_COMMAND to the window. The window is activated and the
 * caret placed before the menu is built, because some items are enabled by the selection.
 */
#include "ide/windows/context_menu.h"

#include "ide/resource_ids.h"
#include "ide/windows/edit_window.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/lifecycle.h"

namespace {

void AddItem(HMENU menu, UINT id, const char* text, bool enabled) {
    AppendMenuA(menu, enabled ? MF_ENABLED : MF_GRAYED, id, text);
}

void AddDebugItems(HMENU menu, const EditWindow& window) {
    // While a macro runs in another window, Run to Cursor and Set Next Statement are both grey
    // here. With no macro running, only Run to Cursor is enabled.
    const bool runsHere = g_Run.IsMacroRunning() && g_Run.editor.Get() == &window;
    AddItem(menu, IDM_DEBUG_SHOW_VALUE, "&Show Value    \tF9", HasMacroVariables());
    AddItem(menu, IDM_DEBUG_RUN_TO_CURSOR, "Run to Cursor  \tF7",
            runsHere || !g_Run.IsMacroRunning());
    AddItem(menu, IDM_DEBUG_SET_NEXT, "Set &Next Statement", runsHere);
    AddItem(menu, IDM_DEBUG_EXECUTE_LINE, "&Execute Line", HasMacroVariables());
    AddItem(menu, IDM_DEBUG_PLOT, "Pl&ot", HasMacroVariables());
    AddItem(menu, IDM_DEBUG_HELP, "&Help     \tF1", true);
    AddItem(menu, IDM_DEBUG_BREAKPOINT, "Set &Breakpoint", true);
    AddItem(menu, IDM_DEBUG_BLOCK_END, "Closing End... / Else...", window.Length() > 0);
}

void AddEditItems(HMENU menu, EditWindow& window) {
    const auto add = [&](UINT id, const char* text) {
        AddItem(menu, id, text, window.StateOf(id).enabled);
    };
    const auto separate = [menu] { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); };
    separate();
    add(IDM_EDIT_UNDO, "&Undo \tCtrl+Z");
    add(IDM_EDIT_REDO, "&Redo \tCtrl+Y");
    separate();
    add(IDM_EDIT_CUT, "Cu&t \tCtrl+X");
    add(IDM_EDIT_COPY, "&Copy \tCtrl+C");
    add(IDM_EDIT_PASTE, "&Paste \tCtrl+V");
    add(IDM_EDIT_DELETE, "&Delete \tEntf");
    separate();
    add(IDM_EDIT_SELECT_ALL, "Select A&ll \tCtrl+A");
    add(IDM_EDIT_FIND, "&Find \tCtrl+F, F3");
}

UINT ChooseCommand(EditWindow& window, POINT point) {
    const MenuHandle menu(CreatePopupMenu());
    AddDebugItems(menu.Get(), window);
    AddEditItems(menu.Get(), window);
    // The point counts from the window's client area, but TrackPopupMenu expects screen
    // coordinates.
    ClientToScreen(window.Handle(), &point);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending it to the window. It is
    // 0 if the menu is dismissed.
    return TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x,
                          point.y, 0, window.Handle(), nullptr);
}

}  // namespace

void ShowContextMenu(EditWindow& window, POINT point) {
    window.Activate(true);
    const SourceEditor::Selection selection = window.GetSelection();
    const auto clicked = window.OffsetAt(point);
    // With 10 to 20 selected, a click at 10, 15 or 20 keeps the selection for Cut and Copy, and
    // one at 25 moves the caret there. A point without an offset changes nothing.
    if (clicked && (*clicked < selection.start || *clicked > selection.end)) {
        window.MoveCaret(*clicked);
    }
    const UINT id = ChooseCommand(window, point);
    if (id >= IDM_DEBUG_FIRST && id <= IDM_DEBUG_LAST) {
        // The cast relies on RunCommand having the menu ids of this range as its values.
        DispatchRunCommand(static_cast<RunCommand>(id));
    } else if (id != 0) {
        window.Send(WM_COMMAND, id);
    }
}

#include "dialogs/builtins.h"

#include "dialogs/engine/dialog_slot.h"
#include "interp/hooks.h"

void RegisterDialogBuiltins() {
    g_Hooks.clearDialogBusyFlags = ClearDialogBusyFlags;
    g_Hooks.filterDialogMessage = FilterDialogMessage;

    RegisterCallbackBuiltins();
    RegisterControlBuiltins();
    RegisterControlPropertyBuiltins();
    RegisterCursorBuiltins();
    RegisterDialogEventVariables();
    RegisterDialogMessageBuiltins();
    RegisterDrawingBuiltins();
    RegisterMacroDialogBuiltins();
    RegisterMenuVariables();
    RegisterPlotBuiltins();
    RegisterQuestionBuiltins();
    RegisterValueDisplay();
}

#include "dialogs/builtins.h"

#include "dialogs/engine/dialog_slot.h"
#include "dialogs/fonts.h"
#include "interp/hooks.h"

void RegisterDialogBuiltins() {
    g_Hooks.clearDialogBusyFlags = ClearDialogBusyFlags;
    g_Hooks.filterDialogMessage = FilterDialogMessage;
    g_Lifecycle.runEnded.Add(DeleteFonts);

    RegisterQuestionBuiltins();
    RegisterValueDisplay();
}

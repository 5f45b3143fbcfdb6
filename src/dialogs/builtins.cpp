#include "dialogs/builtins.h"

void RegisterDialogBuiltins() { RegisterValueDisplay(); }

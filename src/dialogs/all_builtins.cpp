#include "dialogs/all_builtins.h"

#include "dialogs/builtins.h"
#include "interp/builtins/builtins.h"
#include "numeric/builtins.h"
#include "services/builtins.h"
#include "special/builtins.h"

void RegisterAllBuiltins() {
    RegisterCoreBuiltins();
    RegisterNumericBuiltins();
    RegisterSpecialBuiltins();
    RegisterServiceBuiltins();
    RegisterDialogBuiltins();
}

#include "dialogs/all_builtins.h"

#include <utility>

#include "dialogs/builtins.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "numeric/builtins.h"
#include "services/builtins.h"
#include "special/builtins.h"

std::string RegisterAllBuiltins() {
    static bool done = false;
    if (std::exchange(done, true)) return {};
    RegisterCoreBuiltins();
    RegisterNumericBuiltins();
    RegisterSpecialBuiltins();
    RegisterServiceBuiltins();
    RegisterDialogBuiltins();

    std::string complaint;
    for (const std::string& name : TakeRegistrationClashes()) {
        complaint += (complaint.empty() ? "Built-ins registered twice: " : ", ") + name;
    }
    return complaint;
}

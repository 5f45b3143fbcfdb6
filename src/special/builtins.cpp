#include "special/builtins.h"

void RegisterSpecialBuiltins() {
    RegisterChessBuiltins();
    RegisterNamedFunctionBuiltins();
    RegisterSpecialFunctionBuiltins();
}

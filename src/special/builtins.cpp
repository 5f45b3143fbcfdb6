#include "special/builtins.h"

void RegisterSpecialBuiltins() {
    RegisterChessBuiltins();
    RegisterCodePuzzleBuiltins();
    RegisterNamedFunctionBuiltins();
    RegisterSpecialFunctionBuiltins();
}

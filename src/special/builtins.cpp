#include "special/builtins.h"

void RegisterSpecialBuiltins() {
    RegisterChessBuiltins();
    RegisterCodePuzzleBuiltins();
    RegisterHnConversionBuiltins();
    RegisterHnOperationBuiltins();
    RegisterHnPropertyBuiltins();
    RegisterNamedFunctionBuiltins();
    RegisterSpecialFunctionBuiltins();
}

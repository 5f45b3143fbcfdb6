#include "interp/builtins/builtins.h"

void RegisterCoreBuiltins() {
    // One line a topic, in alphabetical order.
    RegisterArithmeticBuiltins();
    RegisterBitBuiltins();
    RegisterControlFlowBuiltins();
    RegisterDeclarationBuiltins();
    RegisterElementaryBuiltins();
    RegisterKeptVariableBuiltins();
    RegisterLengthBuiltins();
    RegisterMacroCallBuiltins();
    RegisterMemoryAreaBuiltins();
    RegisterNumberTestBuiltins();
    RegisterNumberVariables();
    RegisterPeekPokeBuiltins();
    RegisterPointerBuiltins();
    RegisterProgramVariables();
    RegisterRoundingBuiltins();
    RegisterRunVariables();
    RegisterStatusVariables();
    RegisterStrExecuteBuiltins();
    RegisterStringCommandBuiltins();
    RegisterStringFunctionBuiltins();
    RegisterTimeVariables();
    RegisterValueListBuiltins();
    RegisterVarTypeBuiltins();
    RegisterVectorElementBuiltins();
    RegisterVectorSetBuiltins();
    RegisterVectorShapeBuiltins();
}

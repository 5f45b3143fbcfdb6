#include "interp/builtins/builtins.h"

void RegisterCoreBuiltins() {
    // One line a topic, in alphabetical order.
    RegisterArithmeticBuiltins();
    RegisterBitBuiltins();
    RegisterControlFlowBuiltins();
    RegisterConversionBuiltins();
    RegisterDeclarationBuiltins();
    RegisterElementaryBuiltins();
    RegisterKeptVariableBuiltins();
    RegisterLengthBuiltins();
    RegisterListBuiltins();
    RegisterMacroCallBuiltins();
    RegisterMemoryAreaBuiltins();
    RegisterNumberTestBuiltins();
    RegisterNumberVariables();
    RegisterPeekPokeBuiltins();
    RegisterPointerBuiltins();
    RegisterProgramVariables();
    RegisterRandomBuiltins();
    RegisterRoundingBuiltins();
    RegisterRunOptionBuiltins();
    RegisterRunVariables();
    RegisterSignalArithmeticBuiltins();
    RegisterStatusVariables();
    RegisterStrExecuteBuiltins();
    RegisterStringCommandBuiltins();
    RegisterStringFunctionBuiltins();
    RegisterTimeVariables();
    RegisterTimingTestBuiltins();
    RegisterValueListBuiltins();
    RegisterVarTypeBuiltins();
    RegisterVariableTableBuiltins();
    RegisterVectorElementBuiltins();
    RegisterVectorSetBuiltins();
    RegisterVectorShapeBuiltins();
}

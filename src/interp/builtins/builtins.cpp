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
    RegisterListSearchBuiltins();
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
    RegisterSortingBuiltins();
    RegisterStatusVariables();
    RegisterStrExecuteBuiltins();
    RegisterStringCommandBuiltins();
    RegisterStringComparisonBuiltins();
    RegisterStringFunctionBuiltins();
    RegisterTimeVariables();
    RegisterTimingTestBuiltins();
    RegisterValueListBuiltins();
    RegisterVarTypeBuiltins();
    RegisterVariableTableBuiltins();
}

// The built-ins that belong to the language itself: control flow, strings, maths, memory, lists.
#pragma once

// Registers every topic of this folder.
void RegisterCoreBuiltins();

void RegisterArithmeticBuiltins();
void RegisterBitBuiltins();
void RegisterControlFlowBuiltins();
void RegisterConversionBuiltins();
void RegisterDeclarationBuiltins();
void RegisterElementaryBuiltins();
void RegisterKeptVariableBuiltins();
void RegisterLengthBuiltins();
void RegisterListBuiltins();
void RegisterListSearchBuiltins();
void RegisterMacroCallBuiltins();
void RegisterMemoryAreaBuiltins();
void RegisterNumberTestBuiltins();
void RegisterNumberVariables();
void RegisterPeekPokeBuiltins();
void RegisterPointerBuiltins();
void RegisterProgramVariables();
void RegisterRandomBuiltins();
void RegisterRoundingBuiltins();
void RegisterRunOptionBuiltins();
void RegisterRunVariables();
void RegisterSortingBuiltins();
void RegisterStatusVariables();
void RegisterStrExecuteBuiltins();
void RegisterStringCommandBuiltins();
void RegisterStringComparisonBuiltins();
void RegisterStringFunctionBuiltins();
void RegisterTimeVariables();
void RegisterTimingTestBuiltins();
void RegisterValueListBuiltins();
void RegisterVarTypeBuiltins();
void RegisterVariableTableBuiltins();

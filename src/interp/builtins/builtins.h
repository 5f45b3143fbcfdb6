// The built-ins that belong to the language itself: control flow, strings, maths, memory, lists.
#pragma once

// Registers every topic of this folder.
void RegisterCoreBuiltins();

void RegisterArithmeticBuiltins();
void RegisterBitBuiltins();
void RegisterControlFlowBuiltins();
void RegisterDeclarationBuiltins();
void RegisterElementaryBuiltins();
void RegisterKeptVariableBuiltins();
void RegisterLengthBuiltins();
void RegisterMacroCallBuiltins();
void RegisterMemoryAreaBuiltins();
void RegisterNumberTestBuiltins();
void RegisterNumberVariables();
void RegisterPeekPokeBuiltins();
void RegisterPointerBuiltins();
void RegisterProgramVariables();
void RegisterRoundingBuiltins();
void RegisterRunVariables();
void RegisterStatusVariables();
void RegisterStrExecuteBuiltins();
void RegisterStringCommandBuiltins();
void RegisterStringFunctionBuiltins();
void RegisterTimeVariables();
void RegisterValueListBuiltins();
void RegisterVarTypeBuiltins();
void RegisterVectorElementBuiltins();
void RegisterVectorSetBuiltins();
void RegisterVectorShapeBuiltins();

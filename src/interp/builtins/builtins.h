// The built-ins that belong to the language itself: control flow, strings, maths, memory, lists.
#pragma once

// Registers every topic of this folder.
void RegisterCoreBuiltins();

void RegisterControlFlowBuiltins();
void RegisterDeclarationBuiltins();
void RegisterMacroCallBuiltins();
void RegisterMemoryAreaBuiltins();
void RegisterPeekPokeBuiltins();
void RegisterPointerBuiltins();
void RegisterStrExecuteBuiltins();
void RegisterVectorElementBuiltins();
void RegisterVectorSetBuiltins();
void RegisterVectorShapeBuiltins();

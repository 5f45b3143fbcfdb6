// The built-ins that belong to the language itself: control flow, strings, maths, memory, lists.
#pragma once

// Registers every topic of this folder.
void RegisterCoreBuiltins();

void RegisterControlFlowBuiltins();
void RegisterDeclarationBuiltins();
void RegisterMacroCallBuiltins();
void RegisterStrExecuteBuiltins();
void RegisterVectorSetBuiltins();

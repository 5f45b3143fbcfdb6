// The special-function, Hn, curve and game built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterSpecialBuiltins();

void RegisterChessBuiltins();
void RegisterCodePuzzleBuiltins();
void RegisterHnConversionBuiltins();
void RegisterHnOperationBuiltins();
void RegisterHnPropertyBuiltins();
void RegisterNamedFunctionBuiltins();
void RegisterSpecialFunctionBuiltins();

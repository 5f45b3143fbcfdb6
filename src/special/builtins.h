// The special-function, Hn, curve and game built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterSpecialBuiltins();

void RegisterChessBuiltins();
void RegisterCodePuzzleBuiltins();
void RegisterNamedFunctionBuiltins();
void RegisterSpecialFunctionBuiltins();

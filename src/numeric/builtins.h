// The vector, matrix and fractal built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterNumericBuiltins();

void RegisterByteCommandBuiltins();
void RegisterLinearAlgebraBuiltins();
void RegisterVectorCommandBuiltins();
void RegisterVectorConversionBuiltins();

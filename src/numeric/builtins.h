// The vector, matrix and fractal built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterNumericBuiltins();

void RegisterArrayConstructorBuiltins();
void RegisterByteCommandBuiltins();
void RegisterLinearAlgebraBuiltins();
void RegisterVectorCommandBuiltins();
void RegisterVectorConversionBuiltins();

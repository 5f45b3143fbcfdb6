// The vector, matrix and fractal built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterNumericBuiltins();

void RegisterArrayConstructorBuiltins();
void RegisterByteCommandBuiltins();
void RegisterElementFunctionBuiltins();
void RegisterFindBuiltins();
void RegisterFractalBuiltins();
void RegisterGridBuiltins();
void RegisterKeyboardStateBuiltins();
void RegisterLinearAlgebraBuiltins();
void RegisterMatrixFunctionBuiltins();
void RegisterReductionBuiltins();
void RegisterSearchAndRearrangeBuiltins();
void RegisterSignalArithmeticBuiltins();
void RegisterVectFnBuiltins();
void RegisterVectorConversionBuiltins();
void RegisterVectorElementBuiltins();
void RegisterVectorSetBuiltins();
void RegisterVectorShapeBuiltins();

#include "numeric/builtins.h"

void RegisterNumericBuiltins() {
    RegisterArrayConstructorBuiltins();
    RegisterByteCommandBuiltins();
    RegisterElementFunctionBuiltins();
    RegisterFractalBuiltins();
    RegisterGridBuiltins();
    RegisterLinearAlgebraBuiltins();
    RegisterMatrixFunctionBuiltins();
    RegisterReductionBuiltins();
    RegisterSearchBuiltins();
    RegisterVectFnBuiltins();
    RegisterVectorCommandBuiltins();
    RegisterVectorConversionBuiltins();
}

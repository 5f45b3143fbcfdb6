#include "numeric/builtins.h"

void RegisterNumericBuiltins() {
    RegisterArrayConstructorBuiltins();
    RegisterByteCommandBuiltins();
    RegisterElementFunctionBuiltins();
    RegisterFindBuiltins();
    RegisterFractalBuiltins();
    RegisterGridBuiltins();
    RegisterKeyboardStateBuiltins();
    RegisterLinearAlgebraBuiltins();
    RegisterMatrixFunctionBuiltins();
    RegisterReductionBuiltins();
    RegisterVectFnBuiltins();
    RegisterVectorCommandBuiltins();
    RegisterVectorConversionBuiltins();
}

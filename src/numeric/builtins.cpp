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
    RegisterSearchAndRearrangeBuiltins();
    RegisterSignalArithmeticBuiltins();
    RegisterVectFnBuiltins();
    RegisterVectorConversionBuiltins();
    RegisterVectorElementBuiltins();
    RegisterVectorSetBuiltins();
    RegisterVectorShapeBuiltins();
}

#include "numeric/builtins.h"

void RegisterNumericBuiltins() {
    RegisterArrayConstructorBuiltins();
    RegisterByteCommandBuiltins();
    RegisterLinearAlgebraBuiltins();
    RegisterVectorCommandBuiltins();
    RegisterVectorConversionBuiltins();
}

#include "numeric/builtins.h"

void RegisterNumericBuiltins() {
    RegisterByteCommandBuiltins();
    RegisterLinearAlgebraBuiltins();
    RegisterVectorCommandBuiltins();
    RegisterVectorConversionBuiltins();
}

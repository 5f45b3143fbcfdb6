#include "interp/builtins/builtins.h"

void RegisterCoreBuiltins() {
    // One line a topic, in alphabetical order.
    RegisterControlFlowBuiltins();
    RegisterDeclarationBuiltins();
    RegisterMacroCallBuiltins();
    RegisterMemoryAreaBuiltins();
    RegisterPeekPokeBuiltins();
    RegisterPointerBuiltins();
    RegisterStrExecuteBuiltins();
    RegisterVectorElementBuiltins();
    RegisterVectorSetBuiltins();
    RegisterVectorShapeBuiltins();
}

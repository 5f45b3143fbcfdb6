#include "interp/builtins/builtins.h"

void RegisterCoreBuiltins() {}

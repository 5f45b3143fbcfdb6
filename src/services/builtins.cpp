#include "services/builtins.h"

void RegisterServiceBuiltins() {}

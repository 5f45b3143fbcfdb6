#include "special/builtins.h"

void RegisterSpecialBuiltins() {}

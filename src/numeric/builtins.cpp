#include "numeric/builtins.h"

void RegisterNumericBuiltins() {}

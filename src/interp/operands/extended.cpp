// Not built yet.
#include "interp/operands/extended.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

bool R80Operation(Operator what, MCVal& left, const MCVal& right) { return {}; }
std::optional<Error> R80Function(Call& call) { return {}; }

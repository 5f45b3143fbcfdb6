// Not built yet.
#include "interp/operands/array_operations.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

Error MArrayOperation(stmacrocontext& context, Operator what, MCVal& left, MCVal& right) {
    return Error::NotSupported;
}
Error NegateArray(stmacrocontext& context, MCVal& operand) { return Error::NotSupported; }
Error TransposeArray(stmacrocontext& context, MCVal& operand) { return Error::NotSupported; }
Error ParseMatrixLiteral(stmacrocontext& context, Cursor& cursor, MCVal& value) {
    return Error::NotSupported;
}
std::optional<Error> MArrayFunction(Call& call, int arrayParam) { return {}; }

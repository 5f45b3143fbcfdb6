// Not built yet.
#include "interp/operands/hn_operands.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

Error HnParseLiteral(stmacrocontext& context, Cursor& cursor, MCVal& value) {
    return Error::NotSupported;
}
void HnToDouble(MCVal& operand) {}
Error NumberToHn(stmacrocontext& context, MCVal& value) { return Error::NotSupported; }
std::string HnFormatText(const stvector& number, bool hexadecimal, int digits) { return {}; }

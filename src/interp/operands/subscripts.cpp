// Not built yet.
#include "interp/operands/subscripts.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

Error ParseSubscript(stmacrocontext& context, Cursor& cursor, bool isOperand,
                     Reference& reference) {
    return Error::NotSupported;
}
uint8_t ReadCharacter(const Reference& character) { return {}; }
Error WriteCharacter(const Reference& character, uint8_t code) { return Error::NotSupported; }
Error CharacterAddress(const Reference& character, void*& address) { return Error::NotSupported; }
std::string_view SubstringText(const Reference& substring) { return {}; }
Error StrSetRange(const Reference& range, std::string_view text) { return Error::NotSupported; }
Error FillSubArray(const Reference& range, const MCVal& scalar) { return Error::NotSupported; }
Error ReadIndexed(stmacrocontext& context, const Reference& selection, MCVal& value) {
    return Error::NotSupported;
}
Error AssignSubArray(const Reference& selection, const stvector& source) {
    return Error::NotSupported;
}
Error IndexedElemAddress(const Reference& selection, double*& address) {
    return Error::NotSupported;
}

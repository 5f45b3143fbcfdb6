#include "interp/values/mcval.h"

#include "interp/operands/hn_operands.h"

namespace {

bool IsByteString(const VectorBlock* block) {
    return block && block->elemType == ElemType::UInt8 && block->IsBigString();
}

MCVal OfBlock(ValueKind kind, VectorBlock* block) {
    MCVal value{.kind = kind, .re = VectGetDouble(block, 0), .pData = block};
    if (block->IsComplex()) value.imag = VectGetDouble(block, 1);
    if (block->IsHn()) HnToDouble(value);
    return value;
}

}  // namespace

MCVal MCVal::FromArray(VectorBlock* block) {
    // To array arithmetic, a plain vector is a matrix of one row.
    if (block->elemType < ElemType::Hn && block->aux == 0) {
        block->cols = block->count;
        block->rows = 1;
    }
    return OfBlock(ValueKind::Array, block);
}

MCVal MCVal::FromBlock(VectorBlock* block) { return OfBlock(ValueKind::Block, block); }

MCVal MCVal::Lend(VarRef var) {
    MCVal value = var.IsBigString() ? FromBlock(var.Vector()) : FromArray(var.Vector());
    value.borrowed = true;
    value.var = var;
    return value;
}

bool MCVal::IsHn() const { return IsArray() && pData->IsHn(); }

const char* MCVal::Text() const {
    switch (kind) {
        case ValueKind::Text: return text;
        case ValueKind::Variable: return var.HasText() ? var.TextToRead() : nullptr;
        case ValueKind::Block: return IsByteString(pData) ? pData->Data<char>() : nullptr;
        default: return nullptr;
    }
}

Error MCVal::Refresh() {
    if (!borrowed) return Error::None;
    const VectorBlock* block = var.Vector();
    const bool fits = IsArray() ? block && IsOperandType(block->elemType) : IsByteString(block);
    *this = fits ? Lend(var) : MCVal();
    return fits ? Error::None : Error::WrongParameterType;
}

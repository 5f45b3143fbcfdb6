#include "interp/values/value.h"

#include "interp/values/hn_block.h"

namespace {

bool IsByteString(const VectorBlock* block) {
    return block && block->elemType == ElemType::UInt8 && block->IsBigString();
}

Value OfBlock(ValueKind kind, VectorBlock* block) {
    Value value{.kind = kind, .re = VectGetDouble(block, 0), .block = block};
    if (block->IsComplex()) value.imag = VectGetDouble(block, 1);
    if (block->IsHn()) HnToDouble(value);
    return value;
}

}  // namespace

Value Value::FromArray(VectorBlock* block) {
    // To array arithmetic, a plain vector is a matrix of one row.
    if (block->elemType < ElemType::Hn && block->aux == 0) {
        block->cols = block->count;
        block->rows = 1;
    }
    return OfBlock(ValueKind::Array, block);
}

Value Value::FromBlock(VectorBlock* block) { return OfBlock(ValueKind::Block, block); }

Value Value::Lend(VarRef var) {
    Value value = var.IsBigString() ? FromBlock(var.Vector()) : FromArray(var.Vector());
    value.borrowed = true;
    value.var = var;
    return value;
}

bool Value::IsHn() const { return IsArray() && block->IsHn(); }

const char* Value::Text() const {
    switch (kind) {
        case ValueKind::Text: return text;
        case ValueKind::Variable: return var.HasText() ? var.TextToRead() : nullptr;
        case ValueKind::Block: return IsByteString(block) ? block->Data<char>() : nullptr;
        default: return nullptr;
    }
}

Error Value::Refresh() {
    if (!borrowed) return Error::None;
    const VectorBlock* block = var.Vector();
    const bool fits = IsArray() ? block && IsOperandType(block->elemType) : IsByteString(block);
    *this = fits ? Lend(var) : Value();
    return fits ? Error::None : Error::WrongParameterType;
}

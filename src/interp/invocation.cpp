#include "interp/invocation.h"

#include "base/numbers/convert.h"
#include "interp/hooks.h"
#include "platform/memory/address_probe.h"

const Param Invocation::kOmitted;

bool Invocation::IsNumber(int k) const { return Given(k).IsScalar() || IsNumberVariable(k); }

bool Invocation::IsNumberVariable(int k) const {
    return (*this)[k].writeBack || Variable(k).Kind() == VarKind::Number;
}

double Invocation::Number(int k) const {
    const Param& param = (*this)[k];
    if (param.writeBack) return param.writeBack->value.re;
    return IsVariable(k) ? param.value.var.GetNumber() : param.value.re;
}

int64_t Invocation::OtherInt64(int k) const {
    const char letter = (*this)[k].letter;
    const bool takesAddresses = letter == 'l' || letter == 'p' || letter == 's';
    if (!IsNumber(k) && (takesAddresses || !Given(k).IsArray())) {
        return reinterpret_cast<intptr_t>(Address(k));
    }
    if (const Value& value = Given(k); value.ext.HasValue()) {
        return static_cast<int64_t>(R80ToUInt64(value.AsR80()));
    }
    return RoundToIntegerParam(Number(k));
}

const char* Invocation::Text(int k) const {
    if (const char* text = Given(k).Text()) return text;
    const auto* address = static_cast<const char*>(Address(k));
    return address && ReadableText(address, SIZE_MAX) ? address : "";
}

void* Invocation::Address(int k) const {
    const Param& param = (*this)[k];
    if (param.writeBack) return &param.writeBack->value.re;
    switch (param.value.kind) {
        case ValueKind::Variable: return param.value.var.Address();
        case ValueKind::Text: return const_cast<char*>(param.value.text);
        case ValueKind::Array:
        case ValueKind::Block: return Vector(k) ? Vector(k)->Data() : nullptr;
        default: return reinterpret_cast<void*>(Int64(k));
    }
}

// How many bytes lie at the parameter's address, where that is known.
std::optional<size_t> Invocation::Room(int k) const {
    if (const VectorBlock* block = Vector(k)) return block->DataCapacity();
    if (!IsVariable(k)) return std::nullopt;
    return IsText(k) ? Variable(k).Capacity() + 1 : sizeof(double);
}

std::optional<ByteView> Invocation::ReadableBytes(int k, int64_t count) const {
    const auto* address = static_cast<const uint8_t*>(Address(k));
    const auto size = static_cast<size_t>(count);
    if (count < 0 || size > Room(k).value_or(size) || !IsReadable(address, size)) return {};
    return ByteView(address, size);
}

std::optional<ByteSpan> Invocation::WritableBytes(int k, int64_t count) const {
    auto* address = static_cast<uint8_t*>(Address(k));
    const auto size = static_cast<size_t>(count);
    if (count < 0 || size > Room(k).value_or(size) || !IsWritable(address, size)) return {};
    return ByteSpan(address, size);
}

ByteView Invocation::ReadableRest(int k) const {
    const auto* address = static_cast<const uint8_t*>(Address(k));
    if (const auto room = Room(k)) return {address, *room};
    return {address, IsText(k) ? std::strlen(Text(k)) + 1 : ReadableExtent(address)};
}

void Invocation::SetNumber(int k, double value) {
    if (WriteBack* item = (*this)[k].writeBack) {
        item->value = Value::FromReal(value);
    } else if (IsVariable(k)) {
        Variable(k).SetNumber(value);
        NotifyChange(k);
    }
}

Error Invocation::SetText(int k, std::string_view text) {
    if (!IsVariable(k)) return Error::None;
    if (!Variable(k)) return Error::WrongParameterType;
    RETURN_IF_FAILED(Variable(k).SetText(text));
    NotifyChange(k);
    return Error::None;
}

void Invocation::NotifyChange(int k) const {
    if (const VarRef variable = Variable(k)) DdeAdviseVariable(variable);
}

VectorBlock*& Invocation::Holder(int k) {
    if (VectorBlock** holder = Variable(k).Holder()) return *holder;
    if (!Has(k) || !Vector(k)) return spare_.Holder();

    // The parameter takes its temporary over, so that it notices when the block is replaced.
    Value& value = params_[k].value;
    if (VectorBlock** slot = Pool().HolderOf(value.block)) {
        *slot = nullptr;
        ownedBlocks_ |= 1u << k;
    }
    return value.block;
}

void Invocation::GiveBackBlocks() {
    for (int k = 0; ownedBlocks_ != 0; ++k, ownedBlocks_ >>= 1) {
        if (ownedBlocks_ & 1) Pool().Adopt(VectorPtr(params_[k].value.block));
    }
}

Error Invocation::ReturnAddress(const void* address) {
    return Return(static_cast<double>(reinterpret_cast<uintptr_t>(address)));
}

Error Invocation::ReturnText(std::string_view text) {
    const char* copy = context.eval->KeepText(text);
    return copy ? Return(Value::FromText(copy)) : Error::OutOfMemory;
}

Error Invocation::ReturnArray(VectorBlock* block) {
    return block ? Return(Value::FromArray(block)) : Error::CannotCreateVector;
}

Error Invocation::ReturnBlock(VectorBlock* block) {
    return block ? Return(Value::FromBlock(block)) : Error::CannotCreateVector;
}

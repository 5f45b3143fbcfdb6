// Making vectors and setting their elements.

#include <algorithm>
#include <cstring>

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/operands/vector_assignment.h"
#include "interp/run/error_report.h"
#include "interp/run/pump.h"
#include "numeric/builtins.h"
#include "platform/memory/address_probe.h"
#include "platform/system/random.h"

namespace {

// A run of zeros may end on the place of the terminator, so it needs one character less.
Error SetCharacters(VarRef variable, int64_t start, int64_t count, double value) {
    if (start < 0 || count < 0) return Error::NegativeIndex;
    const int32_t code = RoundToInt(value);
    RETURN_IF_FAILED(variable.GrowStringVar(std::max<int64_t>(start + count - (code == 0), 0)));
    std::memset(variable.Text() + start, code, count);
    // Appending looks for the end of a BigString only near its stored length.
    if (variable.IsBigString() && count > 0 && variable.Text()[start] == '\0') {
        variable.Vector()->cols = std::min(variable.Vector()->cols, start);
    }
    return Error::None;
}

// SetEl target, index, value
Error SetEl(Invocation& invocation) {
    if (invocation.Variable(0).HasText()) {
        return SetCharacters(invocation.Variable(0), invocation.Int(1), 1, invocation.Number(2));
    }
    if (!invocation.IsVector(0))
        return EndsStatementOnly(invocation.context, Error::WrongParameterType);
    return VectSetDouble(invocation.Holder(0), invocation.Int(1), invocation.Number(2),
                         invocation.Given(2).ext);
}

// SetRange string, count, start, character; SetRange vector, start, count, value
Error SetRange(Invocation& invocation) {
    constexpr int32_t kMostCharacters = 255;
    if (invocation.Variable(0).HasText()) {
        if (invocation.Int(1) > kMostCharacters) return Error::None;
        return SetCharacters(invocation.Variable(0), invocation.Int(2), invocation.Int(1),
                             invocation.Number(3));
    }
    if (!invocation.IsVector(0))
        return EndsStatementOnly(invocation.context, Error::WrongParameterType);

    // From the end, so that the vector grows at most once.
    const int64_t start = invocation.Int(1);
    VectorBlock*& vector = invocation.Holder(0);
    for (int64_t index = start + invocation.Int(2); index-- > start;) {
        if (start < 0 ||
            Failed(VectSetDouble(vector, index, invocation.Number(3), invocation.Given(3).ext))) {
            return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
        }
    }
    return Error::None;
}

// VectInit target, count [, value, type]
Error VectInit(Invocation& invocation) {
    constexpr uint32_t kTypeMask = 0xFF, kAlwaysNewBlock = 0x100;
    const uint32_t typeWord = invocation.UInt32(3);
    const auto options = typeWord & kAlwaysNewBlock ? VectOption::NewBlock : Flags<VectOption>();

    VectorBlock*& vector = invocation.Holder(0);
    if (Failed(VectAlloc(vector, invocation.Int64(1), ElemType(typeWord & kTypeMask), options))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    vector->flags = vector->flags & VectFlag::LockedPages;
    FitShapeToCount(*vector);
    if (invocation.Number(2) != 0) FillVector(*vector, invocation.Given(2));
    return Error::None;
}

// VectBitSet target, value, mask [, count, start]
Error VectBitSet(Invocation& invocation) {
    VectorBlock*& vector = invocation.Holder(0);
    const int64_t start = invocation.Int(4);
    int64_t count = (vector ? vector->count : 0) - start;
    if (invocation.Int(3) != 0) count = std::min<int64_t>(count, invocation.Int(3));
    const auto mask = invocation.ReadableBytes(2, (count + 7) / 8);
    if (count < 0 || !mask) return Error::BadAddress;

    for (int64_t k = 0; k < count; ++k) {
        if (!TestBit((*mask)[k / 8], k % 8)) continue;
        if (Failed(VectSetDouble(vector, start + k, invocation.Number(1), invocation.Given(1).ext)))
            break;
    }
    return Error::None;
}

// VectRandom target [, count, type, seed or mode, options]

Error FillRandomly(const Invocation& invocation, ByteSpan elements, ElemType type) {
    const StopCheck stopCheck;
    return ::VectRandom(elements, type, static_cast<RandomMode>(invocation.Int(3)),
                        invocation.Options<RandomOption>(4), nullptr, stopCheck.NowAndThen())
               ? Error::None
               : Error::Stopped;
}

Error RandomHnNumber(Invocation& invocation, VectorBlock*& vector, int64_t limbs) {
    constexpr int64_t kHeaderWords = 2;
    if (limbs < 0 || Failed(VectAlloc(vector, limbs + kHeaderWords + 1, ElemType::Hn))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    vector->Data<int32_t>()[0] = static_cast<int32_t>(limbs);
    vector->rows = 0;
    vector->flags.Clear(VectFlag::HasResolution);
    constexpr size_t kLimbSize = sizeof(uint32_t);
    return FillRandomly(invocation,
                        vector->Bytes().subspan(kHeaderWords * kLimbSize, limbs * kLimbSize),
                        ElemType::Hn);
}

Error RandomVector(Invocation& invocation) {
    constexpr int64_t kDefaultCount = 256;
    VectorBlock*& vector = invocation.Holder(0);
    const bool isNew = !vector || vector->IsPlaceholder();
    int64_t count = invocation.Int(1);
    auto type = static_cast<ElemType>(invocation.Int(2));
    if (count == 0) count = isNew ? kDefaultCount : vector->count;
    if (type == ElemType::None) type = isNew ? ElemType::UInt8 : vector->elemType;
    if (type == ElemType::Hn) return RandomHnNumber(invocation, vector, count);

    if (isNew || count != vector->count || type != vector->elemType) {
        if (Failed(VectAlloc(vector, count, type)))
            return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
        FitShapeToCount(*vector);
    }
    return FillRandomly(invocation, vector->Bytes(), vector->elemType);
}

Error VectRandom(Invocation& invocation) {
    if (invocation.IsVector(0)) return RandomVector(invocation);

    const auto type =
        invocation.Int(2) != 0 ? static_cast<ElemType>(invocation.Int(2)) : ElemType::UInt8;
    const VarRef variable = invocation.Variable(0);
    const int64_t count = invocation.Int(1) != 0 ? invocation.Int(1) : variable.Capacity();
    const int64_t size = count * VectElemSize(type);
    if (variable.HasText()) {
        if (size < 0 || static_cast<size_t>(size) > variable.Capacity()) {
            return EndsStatementOnly(invocation.context, Error::BadAddress);
        }
        return FillRandomly(invocation, *invocation.WritableBytes(0, size), type);
    }
    if (!invocation.IsNumber(0))
        return EndsStatementOnly(invocation.context, Error::WrongParameterType);

    auto* address = reinterpret_cast<uint8_t*>(invocation.Int64(0));
    const bool isInteger = invocation.Number(0) == static_cast<double>(invocation.Int64(0));
    if (isInteger && size >= 0 && IsWritable(address, std::max<int64_t>(size, 1))) {
        return FillRandomly(invocation, ByteSpan(address, size), type);
    }
    if (!variable) return EndsStatementOnly(invocation.context, Error::BadAddress);
    RETURN_IF_FAILED(variable.ChangeVarKind(VarKind::Object));
    return RandomVector(invocation);
}

constexpr Builtin kVectorElementBuiltins[] = {
    {Command::SetEl, SetEl},           {Command::SetRange, SetRange},
    {Command::VectInit, VectInit},     {Command::VectBitSet, VectBitSet},
    {Command::VectRandom, VectRandom},
};

}  // namespace

void RegisterVectorElementBuiltins() { RegisterBuiltins(kVectorElementBuiltins); }

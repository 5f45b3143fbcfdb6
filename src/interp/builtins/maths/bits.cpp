// Bit fields in numbers, strings, vectors and memory, and the functions that turn bits around.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "algorithms/bit_field.h"
#include "algorithms/hn/layout.h"
#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/operands/hn_operands.h"
#include "interp/run/error_report.h"
#include "platform/memory/address_probe.h"

namespace {

template <typename T>
ByteSpan BytesOf(T& number) {
    return {reinterpret_cast<uint8_t*>(&number), sizeof number};
}

// Where the bits of a vector or a string lie; nothing for any other value.
std::optional<ByteSpan> StoredBits(const Value& value) {
    if (VectorBlock* block = value.Vector()) {
        const ByteSpan bytes = block->Bytes();
        return bytes.subspan(block->IsHn() ? std::min(sizeof(HnStoredHeader), bytes.size()) : 0);
    }
    if (value.var.Kind() != VarKind::String) return std::nullopt;
    return AsWritableBytes({value.var.Text(), value.var.Capacity()});
}

// A negative width asks for the other bit order.
std::optional<BitField> MakeField(uint64_t position, int64_t width) {
    if (width > BitField::kMaxWidth || width < -BitField::kMaxWidth) return std::nullopt;
    return BitField{position, static_cast<int>(std::abs(width)),
                    width < 0 ? BitOrder::HighFirst : BitOrder::LowFirst};
}

// The bytes of a field in memory, with the field moved to their start.
ByteSpan FieldInMemory(void* address, BitField& field) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(address) + field.FirstByte();
    field.position %= 8;
    return {reinterpret_cast<uint8_t*>(first), field.ByteCount()};
}

// A negative position counts from the highest bit of a plain number, if the order allows that.
Error ReadField(const Invocation& invocation, BitField field, bool fromTop, uint32_t& bits) {
    const Value& source = invocation.Given(0);
    if (source.isAddress) {
        const ByteView bytes = FieldInMemory(invocation.Address(0), field);
        if (!invocation.Address(0) || !IsReadable(bytes.data(), bytes.size()))
            return Error::BadAddress;
        bits = ReadBitField(bytes, field);
        return Error::None;
    }

    const bool isPlainNumber = invocation.IsNumber(0) && !source.ext.HasValue();
    if (fromTop && !(isPlainNumber && field.order == BitOrder::HighFirst)) {
        return Error::BadParameters;
    }
    if (isPlainNumber) {
        uint32_t word = invocation.UInt32(0);
        if (fromTop) std::ranges::reverse(BytesOf(word));
        bits = ReadBitField(BytesOf(word), field);
    } else if (invocation.IsNumber(0)) {
        uint64_t word = R80ToUInt64(source.AsR80());
        bits = ReadBitField(BytesOf(word), field);
    } else {
        const auto stored = StoredBits(source);
        bits = ReadBitField(stored ? *stored : AsBytes(invocation.Text(0)), field);
    }
    return Error::None;
}

// Bits(source, position [, width]), SBits(source, position [, width]), GetBit(source, position)
Error Bits(Invocation& invocation) {
    const int64_t position = invocation.Int64(1);
    const auto field = MakeField(position < 0 ? -1 - position : position,
                                 invocation.Int64(2) == 0 ? 1 : invocation.Int64(2));
    if (!field) return Error::BadParameters;

    uint32_t bits = 0;
    RETURN_IF_FAILED(ReadField(invocation, *field, position < 0, bits));
    const bool isNegative = invocation.command == Command::SBits && TestBit(bits, field->width - 1);
    return invocation.Return(isNegative ? bits - std::ldexp(1, field->width) : bits);
}

// A number has 32 bits, unless the field reaches beyond them.
uint64_t WithField(double number, BitField field, uint32_t value) {
    field.width = std::max(field.width, 1);
    const bool isWide =
        field.order == BitOrder::LowFirst && field.position + field.width > BitField::kMaxWidth;
    uint64_t word = isWide ? RoundWrap64(std::trunc(number)) : uint32_t(RoundWrap32(number));
    WriteBitField(BytesOf(word).first(isWide ? sizeof(uint64_t) : sizeof(uint32_t)), field, value);
    return word;
}

Error WriteField(Invocation& invocation, int64_t width, uint32_t value) {
    auto field = MakeField(invocation.Int64(1), width);
    if (!field || invocation.Int64(1) < 0) return Error::BadParameters;

    if (invocation.IsNumberVariable(0)) {
        const uint64_t word = WithField(invocation.Number(0), *field, value);
        const bool isUnsigned = invocation.command == Command::SetBits;
        invocation.SetNumber(0,
                             isUnsigned ? static_cast<double>(word) : static_cast<int32_t>(word));
    } else if (const auto stored = StoredBits(invocation.Given(0))) {
        WriteBitField(*stored, *field, value);
    } else if (invocation.IsNumber(0)) {
        void* address = reinterpret_cast<void*>(TruncToUInt64(invocation.Number(0)));
        const ByteSpan bytes = FieldInMemory(address, *field);
        if (!address || !IsWritable(bytes.data(), bytes.size())) {
            return EndsStatementOnly(invocation.context, Error::BadAddress);
        }
        WriteBitField(bytes, *field, value);
    } else {
        return Error::BadParameters;
    }
    return Error::None;
}

// SetBits target, position, width, value; the same for SetSBits
Error SetBits(Invocation& invocation) {
    return WriteField(invocation, invocation.Int64(2), invocation.UInt32(3));
}

// SetBit target, position, value
Error SetBit(Invocation& invocation) {
    return WriteField(invocation, invocation.Int64(2) < 0 ? -1 : 1, invocation.UInt32(2));
}

// Inv(x)
Error Inv(Invocation& invocation) {
    const double inverse = -invocation.Number(0) - 1;
    if (!(std::fabs(inverse) < kTwoPow63)) return invocation.Return(inverse);
    return invocation.Return(static_cast<double>(RoundToInt64(inverse)));
}

// Inv32(x)
Error Inv32(Invocation& invocation) {
    return invocation.Return(~static_cast<uint32_t>(RoundWrap32(invocation.Number(0))));
}

// BitSwap(x [, bits])
Error BitSwap(Invocation& invocation) {
    constexpr int64_t kDefaultBits = 8, kMaxBits = 64;
    const int64_t count =
        invocation.Int64(1) > 0 ? std::min(invocation.Int64(1), kMaxBits) : kDefaultBits;
    uint64_t swapped = 0;
    for (int bit = 0; bit < count; ++bit)
        swapped = swapped << 1 | TestBit(invocation.UInt32(0), bit);
    return invocation.Return(static_cast<double>(swapped));
}

constexpr Builtin kBitBuiltins[] = {
    {Command::GetBit, Bits},   {Command::Bits, Bits},       {Command::SBits, Bits},
    {Command::SetBit, SetBit}, {Command::SetBits, SetBits}, {Command::SetSBits, SetBits},
    {Command::Inv, Inv},       {Command::Inv32, Inv32},     {Command::BitSwap, BitSwap},
};

constexpr HnForm kHnForms[] = {{Command::Inv, HnFunction::Inv}};

}  // namespace

void RegisterBitBuiltins() {
    RegisterBuiltins(kBitBuiltins);
    RegisterHnForms(kHnForms);
}

// Reading and writing single values at an address.

#include "base/elements.h"
#include "base/memory_blocks.h"
#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"

namespace {

// The atomic operations ask for a whole 32-bit word, whatever their own width.
constexpr int kAtomicTestSize = 4;

template <typename T>
Error Load(const Invocation& invocation, T& value) {
    const auto bytes = invocation.ReadableBytes(0, sizeof(T));
    if (!bytes) return Error::BadAddress;
    value = LoadUnaligned<T>(bytes->data());
    return Error::None;
}

template <typename T>
Error Store(const Invocation& invocation, T value) {
    const auto bytes = invocation.WritableBytes(0, sizeof(T));
    if (!bytes) return Error::BadAddress;
    StoreUnaligned(bytes->data(), value);
    return Error::None;
}

// Peek(address), PeekW, PeekL, PeekSW, PeekSL, PeekF4, PeekF
template <typename T>
Error Peek(Invocation& invocation) {
    T value;
    RETURN_IF_FAILED(Load(invocation, value));
    return invocation.Return(value);
}

// PeekWM(address)
Error PeekWM(Invocation& invocation) {
    uint16_t value;
    RETURN_IF_FAILED(Load(invocation, value));
    return invocation.Return(__builtin_bswap16(value));
}

// PeekLM(address)
Error PeekLM(Invocation& invocation) {
    uint32_t value;
    RETURN_IF_FAILED(Load(invocation, value));
    return invocation.Return(static_cast<int32_t>(__builtin_bswap32(value)));
}

// Peek64(address), PeekS64, PeekP
template <typename T>
Error Peek64(Invocation& invocation) {
    T value;
    RETURN_IF_FAILED(Load(invocation, value));
    invocation.Cells().SetWideResult(value);
    const auto rounded = static_cast<double>(value);
    return std::fabs(rounded) < kTwoPow52 ? invocation.Return(rounded)
                                          : invocation.ReturnR80(value);
}

// PeekR80(address)
Error PeekR80(Invocation& invocation) {
    PackedR80 value;
    RETURN_IF_FAILED(Load(invocation, value));
    return invocation.ReturnR80(UnpackR80(value));
}

// Poke address, integer; PokeW, PokeL
template <typename T>
Error Poke(Invocation& invocation) {
    return Store(invocation, static_cast<T>(invocation.Int64(1)));
}

// PokeF address, number; PokeF4
template <typename T>
Error PokeFloat(Invocation& invocation) {
    return Store(invocation, static_cast<T>(invocation.Number(1)));
}

// Poke64 address, number; PokeP
Error Poke64(Invocation& invocation) {
    return Store(invocation, R80ToInt64Wrap(invocation.Given(1).AsR80()));
}

// PokeR80 address, number
Error PokeR80(Invocation& invocation) {
    return Store(invocation, PackR80(invocation.Given(1).AsR80()));
}

// LockedMemAddB address, addend; LockedMemAddW, LockedMemAddL
template <typename T>
Error LockedAdd(Invocation& invocation) {
    const auto bytes = invocation.WritableBytes(0, kAtomicTestSize);
    if (!bytes) return Error::BadAddress;
    LockedMemAdd(bytes->data(), static_cast<T>(invocation.Int64(1)));
    return Error::None;
}

// MemExchangeB(address, integer), MemExchangeW, MemExchangeL, MemExchangeSL
template <typename T>
Error Exchange(Invocation& invocation) {
    const auto bytes = invocation.WritableBytes(0, kAtomicTestSize);
    if (!bytes) return Error::BadAddress;
    const auto value = static_cast<std::make_unsigned_t<T>>(invocation.Int64(1));
    return invocation.Return(static_cast<T>(MemExchange(bytes->data(), value)));
}

constexpr Builtin kPeekPokeBuiltins[] = {
    {Command::Peek, Peek<uint8_t>},
    {Command::PeekW, Peek<uint16_t>},
    {Command::PeekL, Peek<uint32_t>},
    {Command::PeekSW, Peek<int16_t>},
    {Command::PeekSL, Peek<int32_t>},
    {Command::PeekF4, Peek<float>},
    {Command::PeekF, Peek<double>},
    {Command::PeekWM, PeekWM},
    {Command::PeekLM, PeekLM},
    {Command::Peek64, Peek64<uint64_t>},
    {Command::PeekS64, Peek64<int64_t>},
    {Command::PeekP, Peek64<uint64_t>},
    {Command::PeekR80, PeekR80},
    {Command::Poke, Poke<uint8_t>},
    {Command::PokeW, Poke<uint16_t>},
    {Command::PokeL, Poke<uint32_t>},
    {Command::PokeF4, PokeFloat<float>},
    {Command::PokeF, PokeFloat<double>},
    {Command::Poke64, Poke64},
    {Command::PokeP, Poke64},
    {Command::PokeR80, PokeR80},
    {Command::LockedMemAddB, LockedAdd<uint8_t>},
    {Command::LockedMemAddW, LockedAdd<uint16_t>},
    {Command::LockedMemAddL, LockedAdd<uint32_t>},
    {Command::MemExchangeB, Exchange<uint8_t>},
    {Command::MemExchangeW, Exchange<uint16_t>},
    {Command::MemExchangeL, Exchange<uint32_t>},
    {Command::MemExchangeSL, Exchange<int32_t>},
};

}  // namespace

void RegisterPeekPokeBuiltins() { RegisterBuiltins(kPeekPokeBuiltins); }

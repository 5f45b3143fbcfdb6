// Arithmetic on addresses, and vectors from raw memory.

#include <algorithm>

#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "platform/memory/address_probe.h"

namespace {

// AddPtr variable, offset
Error AddPtr(Invocation& invocation) {
    const int64_t address = RoundToInt64(invocation.Number(0)) + invocation.Int64(1);
    if (!IsReadable(reinterpret_cast<void*>(address), 1)) return Error::BadAddress;
    invocation.SetNumber(0, static_cast<double>(address));
    return Error::None;
}

// PtrDiff(a, b)
Error PtrDiff(Invocation& invocation) {
    return invocation.Return(invocation.Int64(0) - invocation.Int64(1));
}

enum class OffsetOption : uint32_t { ZeroIfBad = 1, Writable = 2, WholeRange = 4 };

// PtrOffs(address [, offset, options])
Error PtrOffs(Invocation& invocation) {
    const auto options = invocation.Options<OffsetOption>(2);
    const int64_t base = invocation.Int64(0);
    const int64_t moved = base + invocation.Int64(1);
    const bool isRange = options.Has(OffsetOption::WholeRange);
    void* start = reinterpret_cast<void*>(isRange ? std::min(base, moved) : moved);
    const size_t size = isRange ? std::max(base, moved) - std::min(base, moved) + 1 : 1;

    const bool isGood =
        size != 0 &&
        (options.Has(OffsetOption::Writable) ? IsWritable(start, size) : IsReadable(start, size));
    if (!isGood)
        return options.Has(OffsetOption::ZeroIfBad) ? invocation.Return(0) : Error::BadAddress;
    RETURN_IF_FAILED(invocation.ReturnAddress(start));
    invocation.result.isAddress = true;
    return Error::None;
}

// ptov(address [, type, count]); with neither, an Hn number lies there.
Error ptov(Invocation& invocation) {
    constexpr int64_t kHnHeaderWords = 2;
    const auto firstWord = invocation.ReadableBytes(0, sizeof(int32_t));
    if (!firstWord) return Error::BadAddress;

    auto type = static_cast<ElemType>(invocation.Int(1));
    int64_t count = invocation.Int(2);
    if (type == ElemType::None && count == 0) {
        type = ElemType::Hn;
        count = (LoadUnaligned<int32_t>(firstWord->data()) & INT32_MAX) + kHnHeaderWords;
    }
    if (!IsKnownElemType(type)) type = ElemType::Int16;
    const auto bytes = invocation.ReadableBytes(0, count * VectElemSize(type));
    if (!bytes) return Error::BadAddress;

    VectorBlock* block = invocation.Pool().Take(type, count);
    if (block) std::ranges::copy(*bytes, block->Data());
    return invocation.ReturnBlock(block);
}

constexpr Builtin kPointerBuiltins[] = {
    {Command::AddPtr, AddPtr},
    {Command::PtrDiff, PtrDiff},
    {Command::PtrOffs, PtrOffs},
    {Command::ptov, ptov},
};

}  // namespace

void RegisterPointerBuiltins() { RegisterBuiltins(kPointerBuiltins); }

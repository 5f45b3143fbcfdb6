// Commands that work on bytes: tables, histograms and boolean operations.
#include "algorithms/vectors/bits.h"
#include "algorithms/vectors/byte_tables.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"

namespace {

constexpr int32_t kLongestValuePattern = 4;

// Parameter k is the area itself or, with a positive count, a list of the addresses of areas.
template <typename Work>
Error ForEachArea(const Invocation& invocation, int k, int32_t count, int64_t size, Work work) {
    const auto given =
        CheckWritable(invocation, k, count > 0 ? count * int64_t{sizeof(void*)} : size);
    if (!given) return EndsStatementOnly(invocation.context, Error::BadAddress);
    if (count <= 0) work(*given);
    for (int32_t entry = 0; entry < count; ++entry) {
        const auto area =
            CheckWritable(LoadUnaligned<void*>(&(*given)[entry * sizeof(void*)]), size);
        if (!area) return EndsStatementOnly(invocation.context, Error::BadAddress);
        work(*area);
    }
    return Error::None;
}

// ByteTransl data, table, length [, count of addresses]; the same for ByteTansl
Error ByteTransl(Invocation& invocation) {
    const auto bytes = invocation.ReadableBytes(1, kByteValues);
    if (!bytes) return EndsStatementOnly(invocation.context, Error::BadAddress);
    const auto table = LoadUnaligned<ByteTable>(bytes->data());
    return ForEachArea(invocation, 0, invocation.Int(3), invocation.Int(2),
                       [&](ByteSpan area) { ::ByteTransl(area, table); });
}

// ByteHisto counters, data, stride [, width, rows, count of addresses]
Error ByteHisto(Invocation& invocation) {
    const int64_t stride = invocation.Int(2), rows = invocation.Int(4) != 0 ? invocation.Int(4) : 1;
    const int64_t width =
        invocation.Int(3) == 0 && invocation.Int(4) == 0 ? stride : std::max(invocation.Int(3), 0);
    const auto bytes = CheckWritable(invocation, 0, kByteValues * sizeof(uint32_t));
    if (!bytes || stride < 0) return EndsStatementOnly(invocation.context, Error::BadAddress);

    const std::span<uint32_t, kByteValues> counters(reinterpret_cast<uint32_t*>(bytes->data()),
                                                    kByteValues);
    return ForEachArea(invocation, 1, invocation.Int(5), rows * stride,
                       [&](ByteSpan area) { ::ByteHisto(counters, area, stride, width); });
}

// ByteKeying destination, source, table, length [, key]
Error ByteKeying(Invocation& invocation) {
    const auto destination = CheckWritable(invocation, 0, invocation.Int(3));
    const auto source = CheckWritable(invocation, 1, invocation.Int(3));
    const auto table = CheckWritable(invocation, 2, kByteValues);
    if (!destination || !source || !table)
        return EndsStatementOnly(invocation.context, Error::BadAddress);
    ::ByteKeying(*destination, *source, LoadUnaligned<ByteTable>(table->data()), invocation.Int(4));
    return Error::None;
}

// MemBool destination, source, length, operation [, pattern length]
Error MemBool(Invocation& invocation) {
    const int32_t length = invocation.Int(2), pattern = invocation.Int(4);
    const uint32_t code =
        invocation.IsText(3) ? uint32_t(BoolOpNamed(invocation.Text(3))) : invocation.UInt32(3);
    if (pattern < -kLongestValuePattern) return Error::BadParameters;
    const auto destination = CheckWritable(invocation, 0, length);
    if (!destination) return Error::BadAddress;

    const auto value = reinterpret_cast<uintptr_t>(invocation.Address(1));
    std::optional<ByteView> source = ByteView();
    if (pattern < 0) {
        source = ByteView(reinterpret_cast<const uint8_t*>(&value), -pattern);
    } else if (code != uint32_t(BoolOp::Clear) && code != uint32_t(BoolOp::Set)) {
        source = invocation.ReadableBytes(1, pattern > 0 ? std::min(pattern, length) : length);
    }
    if (!source) return Error::BadAddress;
    if (code > uint32_t(BoolOp::Set)) return Error::UnknownOperator;
    ::MemBool(*destination, *source, BoolOp(code));
    return Error::None;
}

constexpr Builtin kByteCommandBuiltins[] = {
    {Command::ByteHisto, ByteHisto},  {Command::ByteKeying, ByteKeying},
    {Command::ByteTansl, ByteTransl}, {Command::ByteTransl, ByteTransl},
    {Command::MemBool, MemBool},
};

}  // namespace

void RegisterByteCommandBuiltins() { RegisterBuiltins(kByteCommandBuiltins); }

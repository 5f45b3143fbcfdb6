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
Error ForEachArea(const Call& call, int k, int32_t count, int64_t size, Work work) {
    const auto given = CheckWritable(call, k, count > 0 ? count * int64_t{sizeof(void*)} : size);
    if (!given) return EndsStatementOnly(call.context, Error::BadAddress);
    if (count <= 0) work(*given);
    for (int32_t entry = 0; entry < count; ++entry) {
        const auto area =
            CheckWritable(LoadUnaligned<void*>(&(*given)[entry * sizeof(void*)]), size);
        if (!area) return EndsStatementOnly(call.context, Error::BadAddress);
        work(*area);
    }
    return Error::None;
}

// ByteTransl data, table, length [, count of addresses]; the same for ByteTansl
Error ByteTransl(Call& call) {
    const auto bytes = call.ReadableBytes(1, kByteValues);
    if (!bytes) return EndsStatementOnly(call.context, Error::BadAddress);
    const auto table = LoadUnaligned<ByteTable>(bytes->data());
    return ForEachArea(call, 0, call.Int(3), call.Int(2),
                       [&](ByteSpan area) { ::ByteTransl(area, table); });
}

// ByteHisto counters, data, stride [, width, rows, count of addresses]
Error ByteHisto(Call& call) {
    const int64_t stride = call.Int(2), rows = call.Int(4) != 0 ? call.Int(4) : 1;
    const int64_t width = call.Int(3) == 0 && call.Int(4) == 0 ? stride : std::max(call.Int(3), 0);
    const auto bytes = CheckWritable(call, 0, kByteValues * sizeof(uint32_t));
    if (!bytes || stride < 0) return EndsStatementOnly(call.context, Error::BadAddress);

    const std::span<uint32_t, kByteValues> counters(reinterpret_cast<uint32_t*>(bytes->data()),
                                                    kByteValues);
    return ForEachArea(call, 1, call.Int(5), rows * stride,
                       [&](ByteSpan area) { ::ByteHisto(counters, area, stride, width); });
}

// ByteKeying destination, source, table, length [, key]
Error ByteKeying(Call& call) {
    const auto destination = CheckWritable(call, 0, call.Int(3));
    const auto source = CheckWritable(call, 1, call.Int(3));
    const auto table = CheckWritable(call, 2, kByteValues);
    if (!destination || !source || !table)
        return EndsStatementOnly(call.context, Error::BadAddress);
    ::ByteKeying(*destination, *source, LoadUnaligned<ByteTable>(table->data()), call.Int(4));
    return Error::None;
}

// MemBool destination, source, length, operation [, pattern length]
Error MemBool(Call& call) {
    const int32_t length = call.Int(2), pattern = call.Int(4);
    const uint32_t code = call.IsText(3) ? uint32_t(BoolOpNamed(call.Text(3))) : call.UInt32(3);
    if (pattern < -kLongestValuePattern) return Error::BadParameters;
    const auto destination = CheckWritable(call, 0, length);
    if (!destination) return Error::BadAddress;

    const auto value = reinterpret_cast<uintptr_t>(call.Address(1));
    std::optional<ByteView> source = ByteView();
    if (pattern < 0) {
        source = ByteView(reinterpret_cast<const uint8_t*>(&value), -pattern);
    } else if (code != uint32_t(BoolOp::Clear) && code != uint32_t(BoolOp::Set)) {
        source = call.ReadableBytes(1, pattern > 0 ? std::min(pattern, length) : length);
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

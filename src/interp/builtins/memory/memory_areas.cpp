// Copying, filling, comparing and searching runs of memory.

#include <algorithm>
#include <cstring>

#include "algorithms/crc32.h"
#include "base/memory_blocks.h"
#include "base/text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/memory/address_probe.h"

namespace {

// MemCopy destination, source, count
Error MemCopy(Call& call) {
    const int64_t count = call.Int(2);
    const auto destination = call.WritableBytes(0, std::abs(count));
    const auto source = call.ReadableBytes(1, std::abs(count));
    if (!destination || !source) return Error::BadAddress;
    if (count > 0) std::memmove(destination->data(), source->data(), source->size());
    if (count < 0) RepeatCopy(destination->data(), source->data(), source->size());
    return Error::None;
}

// MemSet destination, value, count [, width]
Error MemSet(Call& call) {
    const int64_t count = call.Int(2);
    const int64_t width = std::max(call.Int(3), 1);
    const uint32_t value = call.UInt32(1);
    const bool isPatternInValue = width == 1 || width == sizeof value;

    const auto destination = call.WritableBytes(0, count * width);
    const auto pattern = isPatternInValue
                             ? ByteView(reinterpret_cast<const uint8_t*>(&value), width)
                             : call.ReadableBytes(1, width);
    if (!destination || !pattern) return Error::BadAddress;
    FillPattern(destination->data(), count, *pattern);
    return Error::None;
}

Error CopyText(const Call& call, int64_t size, std::string_view text) {
    const auto destination = call.WritableBytes(0, size);
    if (!destination) return Error::BadAddress;
    CopyStrSafe({reinterpret_cast<char*>(destination->data()), destination->size()}, text);
    return Error::None;
}

// MemCopyStr destination, source [, size]
Error MemCopyStr(Call& call) {
    const int32_t size = call.Int(2);
    const auto text = ReadableText(call.Address(1), size > 0 ? size : SIZE_MAX);
    if (!text) return Error::BadAddress;
    return CopyText(call, size != 0 ? size : std::ssize(*text) + 1, *text);
}

// StrCopyN(destination, text [, size])
Error StrCopyN(Call& call) { return CopyText(call, std::max(call.Int(2), 0), call.Text(1)); }

// StrN(address [, length])
Error StrN(Call& call) {
    constexpr int32_t kLongest = sizeof ResultCells::strResult - 1;
    const int32_t length = call.Int(1);
    const auto text =
        ReadableText(call.Address(0), length >= 1 ? std::min(length, kLongest) : kLongest);
    if (!text) return Error::BadAddress;
    ResultCells& cells = call.Cells();
    cells.SetStrResult(*text);
    return call.ReturnText(cells.strResult.data());
}

// MemComp(a, b, count [, position]); without b, a is compared with zeros.
Error MemComp(Call& call) {
    const bool hasOther = call.Address(1) != nullptr;
    const auto a = call.ReadableBytes(0, call.Int(2));
    const auto b = hasOther ? call.ReadableBytes(1, call.Int(2)) : ByteView();
    if (!a || !b) return Error::BadAddress;

    const auto first =
        hasOther ? std::ranges::mismatch(*a, *b).in1 : std::ranges::find_if(*a, std::identity());
    const size_t position = first - a->begin();
    const int difference = first == a->end() ? 0 : hasOther ? *first - (*b)[position] : 1;
    call.SetNumber(3, static_cast<double>(position));
    return call.Return(call.IsVariable(3) ? difference : std::clamp(difference, -1, 1));
}

int64_t FindPattern(std::string_view data, std::string_view pattern, size_t step) {
    for (size_t at = 0; (at = data.find(pattern, at)) != data.npos; at += step - at % step) {
        if (at % step == 0) return static_cast<int64_t>(at);
    }
    return -1;
}

// MemSearch(data, size, pattern, pattern size [, step]); with size 0 the pattern is that one byte.
Error MemSearch(Call& call) {
    const auto byte = static_cast<uint8_t>(call.Int64(2));
    const auto data = call.ReadableBytes(0, call.Int(1));
    const auto pattern = call.Int(3) == 0 ? ByteView(&byte, 1) : call.ReadableBytes(2, call.Int(3));
    if (!data || !pattern || !data->data()) return Error::BadAddress;
    return call.Return(FindPattern(AsText(*data), AsText(*pattern), std::max(call.Int(4), 1)));
}

// GetCRC32(address [, length [, start value]])
Error GetCRC32(Call& call) {
    constexpr uint64_t kLowestAddress = 0x1000;
    if (static_cast<uint64_t>(call.Int64(0)) < kLowestAddress) return call.Return(0);
    if (!call.Has(1)) {
        const auto text = ReadableText(call.Address(0), SIZE_MAX);
        return text ? call.Return(Crc32String(*text)) : Error::BadAddress;
    }
    const auto bytes = call.ReadableBytes(0, call.Int(1));
    return bytes ? call.Return(Crc32Update(call.UInt32(2), *bytes)) : Error::BadAddress;
}

constexpr Builtin kMemoryAreaBuiltins[] = {
    {Command::MemCopy, MemCopy},
    {Command::MemSet, MemSet},
    {Command::MemCopyStr, MemCopyStr},
    {Command::StrCopyN, StrCopyN},
    {Command::StrN, StrN},
    {Command::MemComp, MemComp},
    {Command::MemSearch, MemSearch},
    {Command::GetCRC32, GetCRC32},
};

}  // namespace

void RegisterMemoryAreaBuiltins() { RegisterBuiltins(kMemoryAreaBuiltins); }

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
Error MemCopy(Invocation& invocation) {
    const int64_t count = invocation.Int(2);
    const auto destination = invocation.WritableBytes(0, std::abs(count));
    const auto source = invocation.ReadableBytes(1, std::abs(count));
    if (!destination || !source) return Error::BadAddress;
    if (count > 0) std::memmove(destination->data(), source->data(), source->size());
    if (count < 0) RepeatCopy(destination->data(), source->data(), source->size());
    return Error::None;
}

// MemSet destination, value, count [, width]
Error MemSet(Invocation& invocation) {
    const int64_t count = invocation.Int(2);
    const int64_t width = std::max(invocation.Int(3), 1);
    const uint32_t value = invocation.UInt32(1);
    const bool isPatternInValue = width == 1 || width == sizeof value;

    const auto destination = invocation.WritableBytes(0, count * width);
    const auto pattern = isPatternInValue
                             ? ByteView(reinterpret_cast<const uint8_t*>(&value), width)
                             : invocation.ReadableBytes(1, width);
    if (!destination || !pattern) return Error::BadAddress;
    FillPattern(destination->data(), count, *pattern);
    return Error::None;
}

Error CopyText(const Invocation& invocation, int64_t size, std::string_view text) {
    const auto destination = invocation.WritableBytes(0, size);
    if (!destination) return Error::BadAddress;
    CopyStrSafe({reinterpret_cast<char*>(destination->data()), destination->size()}, text);
    return Error::None;
}

// MemCopyStr destination, source [, size]
Error MemCopyStr(Invocation& invocation) {
    const int32_t size = invocation.Int(2);
    const auto text = ReadableText(invocation.Address(1), size > 0 ? size : SIZE_MAX);
    if (!text) return Error::BadAddress;
    return CopyText(invocation, size != 0 ? size : std::ssize(*text) + 1, *text);
}

// StrCopyN(destination, text [, size])
Error StrCopyN(Invocation& invocation) {
    return CopyText(invocation, std::max(invocation.Int(2), 0), invocation.Text(1));
}

// StrN(address [, length])
Error StrN(Invocation& invocation) {
    constexpr int32_t kLongest = sizeof ResultCells::strResult - 1;
    const int32_t length = invocation.Int(1);
    const auto text =
        ReadableText(invocation.Address(0), length >= 1 ? std::min(length, kLongest) : kLongest);
    if (!text) return Error::BadAddress;
    ResultCells& cells = invocation.Cells();
    cells.SetStrResult(*text);
    return invocation.ReturnText(cells.strResult.data());
}

// MemComp(a, b, count [, position]); without b, a is compared with zeros.
Error MemComp(Invocation& invocation) {
    const bool hasOther = invocation.Address(1) != nullptr;
    const auto a = invocation.ReadableBytes(0, invocation.Int(2));
    const auto b = hasOther ? invocation.ReadableBytes(1, invocation.Int(2)) : ByteView();
    if (!a || !b) return Error::BadAddress;

    const auto first =
        hasOther ? std::ranges::mismatch(*a, *b).in1 : std::ranges::find_if(*a, std::identity());
    const size_t position = first - a->begin();
    const int difference = first == a->end() ? 0 : hasOther ? *first - (*b)[position] : 1;
    invocation.SetNumber(3, static_cast<double>(position));
    return invocation.Return(invocation.IsVariable(3) ? difference : std::clamp(difference, -1, 1));
}

int64_t FindPattern(std::string_view data, std::string_view pattern, size_t step) {
    for (size_t at = 0; (at = data.find(pattern, at)) != data.npos; at += step - at % step) {
        if (at % step == 0) return static_cast<int64_t>(at);
    }
    return -1;
}

// MemSearch(data, size, pattern, pattern size [, step]); with size 0 the pattern is that one byte.
Error MemSearch(Invocation& invocation) {
    const auto byte = static_cast<uint8_t>(invocation.Int64(2));
    const auto data = invocation.ReadableBytes(0, invocation.Int(1));
    const auto pattern = invocation.Int(3) == 0 ? ByteView(&byte, 1)
                                                : invocation.ReadableBytes(2, invocation.Int(3));
    if (!data || !pattern || !data->data()) return Error::BadAddress;
    return invocation.Return(
        FindPattern(AsText(*data), AsText(*pattern), std::max(invocation.Int(4), 1)));
}

// GetCRC32(address [, length [, start value]])
Error GetCRC32(Invocation& invocation) {
    constexpr uint64_t kLowestAddress = 0x1000;
    if (static_cast<uint64_t>(invocation.Int64(0)) < kLowestAddress) return invocation.Return(0);
    if (!invocation.Has(1)) {
        const auto text = ReadableText(invocation.Address(0), SIZE_MAX);
        return text ? invocation.Return(Crc32String(*text)) : Error::BadAddress;
    }
    const auto bytes = invocation.ReadableBytes(0, invocation.Int(1));
    return bytes ? invocation.Return(Crc32Update(invocation.UInt32(2), *bytes)) : Error::BadAddress;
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

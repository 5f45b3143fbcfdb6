// Copying elements from one type to another (MemCopyConv).
//
// Besides the types of vectors there are packed ones, for pixels and bit maps. Integers are rounded
// half away from zero; unsigned bytes, the 16-bit types and the packed fields saturate. Among the
// 64-bit and 80-bit types no digit is lost.
#pragma once

#include <cstddef>

#include "base/elements.h"
#include "base/flags.h"

constexpr ElemType kOneBit{17};
constexpr ElemType kTwoBits{18};
constexpr ElemType kFourBits{20};
constexpr ElemType kThreeBytes{131};

enum class ConvertOption : uint32_t {
    HighBitsFirst = 0x100,        // The order of packed elements within a byte.
    SkipEmptyExtended = 0x20000,  // An 80-bit element without a value leaves its destination alone.
};
DECLARE_FLAGS(ConvertOption);

// Unless both types are ElemType::Hn, its code means three bytes in a destination and doubles in a
// source. Unknown types read as 0 and are not written.
struct Conversion {
    ElemType destination;
    ElemType source;
    Flags<ConvertOption> options;

    uint64_t DestinationBytes(uint64_t count) const;
    uint64_t SourceBytes(uint64_t count) const;
};

// The areas may overlap and have any alignment.
void MemCopyConv(void* destination, const void* source, size_t count, const Conversion& conversion);

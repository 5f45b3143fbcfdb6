// Len and El: how large a string, a vector, a list or an object is, and what it holds.

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/values/objects.h"
#include "interp/values/string_list.h"

namespace {

// The numbers are what a macro passes as mode. Not every kind of value knows every mode: one
// without a case of its own falls to that kind's default, mostly its plain length.
enum class LenMode {
    ListEntries = -2,
    ListAddress = -1,
    Length = 0,
    Count = 1,
    Capacity = 2,
    ElementSize = 3,
    BytesUsed = 4,
    BytesOfElements = 5,
    BytesAllocated = 6,
    IsBigString = 7,
    Remeasure = 8,
    MeasureOnward = 9,
    Cols = 10,
    Rows = 11,
};

int64_t TextLen(const Invocation& invocation, LenMode mode) {
    // Only a variable has room to spare; the capacity of any other text is its length.
    const auto capacity = [&] {
        return invocation.IsVariable(0) ? invocation.Variable(0).Capacity()
                                        : std::strlen(invocation.Text(0));
    };
    switch (mode) {
        case LenMode::Capacity: return capacity();
        case LenMode::ElementSize: return 1;
        case LenMode::BytesAllocated: return capacity() + 1;
        case LenMode::IsBigString: return 0;
        default: return std::strlen(invocation.Text(0));
    }
}

// VectElemCount counts the real and imaginary parts separately. Three complex numbers of 8-byte
// parts count as 6, so the length is 6 / 2 = 3, the element size 16, and the bytes of the elements
// 6 * 8 = 48, with no further factor of two.
int64_t BlockLen(const VectorBlock& block, LenMode mode) {
    const int64_t parts = block.IsComplex() ? 2 : 1;
    const int64_t size = VectElemSize(block.elemType);
    switch (mode) {
        // The lower bound of 1 prevents a division by zero for an element type without a size.
        case LenMode::Capacity: return block.DataCapacity() / std::max<int64_t>(size, 1) / parts;
        case LenMode::ElementSize: return size * parts;
        case LenMode::BytesUsed: return block.bytesUsed;
        case LenMode::BytesOfElements: return VectElemCount(block) * size;
        case LenMode::BytesAllocated: return block.DataCapacity();
        case LenMode::IsBigString: return 0;
        case LenMode::Cols: return block.cols;
        case LenMode::Rows: return block.rows;
        default: return VectElemCount(block) / parts;
    }
}

// A library that was given the address may have written a text of any length.
int64_t BigStringLen(VectorBlock& block, LenMode mode) {
    // The last byte is reserved for the NUL.
    const int64_t capacity = block.DataCapacity() - 1;
    const auto endFrom = [&](int64_t start) -> int64_t {
        // The stored lengths may be out of date, so a start beyond the block is pulled back before
        // it is used as an offset.
        start = std::clamp<int64_t>(start, 0, capacity);
        return start + StrLenLimit(block.Data<char>() + start, capacity - start);
    };
    switch (mode) {
        // Measures without storing anything, unlike Remeasure and MeasureOnward below.
        case LenMode::Length: return endFrom(0);
        case LenMode::Capacity: return capacity;
        case LenMode::IsBigString: return 1;
        case LenMode::Remeasure: return block.count = block.bytesUsed = block.cols = endFrom(0);
        case LenMode::MeasureOnward:
            // Skips what is already known: with 1000 characters on record and 20 appended, the
            // search starts at 1000 and gives 1020. A text that has become shorter needs
            // Remeasure, since a NUL before the start goes unseen.
            return block.cols = endFrom(std::min(block.bytesUsed, block.cols));
        default: return BlockLen(block, mode);
    }
}

int64_t ListLen(const NameTable& list, LenMode mode) {
    constexpr int64_t kItemOverhead = 3;  // Its length in front, and a NUL.
    switch (mode) {
        case LenMode::ListEntries: return reinterpret_cast<intptr_t>(list.EntryRecords());
        case LenMode::ListAddress: return reinterpret_cast<intptr_t>(&list);
        case LenMode::Capacity: return list.Capacity();
        // Leaves only the characters: 12 bytes used by 2 items give 12 - 2 * 3 - 1 = 5.
        case LenMode::BytesUsed: return list.PoolUsed() - kItemOverhead * list.Highest() - 1;
        case LenMode::BytesOfElements: return list.PoolUsed();
        case LenMode::BytesAllocated: return list.PoolSize();
        default: return list.Highest();
    }
}

// The order of the tests decides. Blocks and texts come before numbers, because a number may be
// the handle of a list or an object; one that is neither has length 1.
int64_t LengthOf(const Invocation& invocation, LenMode mode) {
    if (mode == LenMode::Length && invocation.IsVariable(0) &&
        invocation.Variable(0).IsBigString()) {
        return static_cast<int64_t>(invocation.Variable(0).Length());
    }
    if (VectorBlock* block = invocation.Vector(0)) {
        // A block that also counts as text is a big string and is measured by its NUL, not by its
        // element count.
        return invocation.IsText(0) ? BigStringLen(*block, mode) : BlockLen(*block, mode);
    }
    if (invocation.IsText(0)) return TextLen(invocation, mode);
    if (const NameTable* list = invocation.Lists().Table(invocation.Number(0)))
        return ListLen(*list, mode);
    if (const VarTable* members = invocation.Objects().Members(invocation.Number(0)))
        return members->Count();
    return 1;
}

// Len(x [, mode])
Error Len(Invocation& invocation) {
    // The braces accept any integer, so a mode without a name gets through and reaches a default
    // case.
    return invocation.Return(static_cast<double>(LengthOf(invocation, LenMode{invocation.Int(1)})));
}

// El(x, index)
Error El(Invocation& invocation) {
    const int64_t index = invocation.Int64(1);
    if (const VectorBlock* block = invocation.Vector(0)) {
        Value element = Value::FromReal(0);
        // The call also fills in the element's ext, so the whole Value is returned rather than
        // just the double.
        element.re = VectGetDouble(block, index, &element.ext);
        return invocation.Return(element);
    }
    const char* text = invocation.Given(0).Text();
    // Looks no further than index + 1 characters, so an early character of a long text is found
    // quickly. In abc, index 2 gives 3 > 2 and is inside; index 3 gives 3 > 3 and yields 0, as
    // does a negative index.
    const bool inside = index >= 0 && static_cast<int64_t>(StrLenLimit(text, index + 1)) > index;
    // The cast keeps characters from 0x80 up positive, as 128 to 255.
    return invocation.Return(inside ? static_cast<uint8_t>(text[index]) : 0);
}

constexpr Builtin kLengthBuiltins[] = {
    {Command::Len, Len, Attribute::OwnWriters | Attribute::Pure | Attribute::HandlesArrays},
    {Command::El, El, Attribute::OwnWriters},
};

}  // namespace

void RegisterLengthBuiltins() { RegisterBuiltins(kLengthBuiltins); }

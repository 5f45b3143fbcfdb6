/*
 * Shifts, masks and combines bits in place, without a second buffer. Elements run through one
 * fixed recipe, areas of memory through a truth table widened to four masks. Shifting a whole
 * vector depends on the direction of its loop.
 */
#include "algorithms/vectors/bits.h"

#include "base/ascii.h"

namespace {

constexpr std::pair<std::string_view, BoolOp> kBoolOpNames[] = {
    {"xor", BoolOp::Xor},       {"and", BoolOp::And},       {"or", BoolOp::Or},
    {"not", BoolOp::NotSource}, {"inv", BoolOp::NotSource}, {"nand", BoolOp::Nand},
    {"nor", BoolOp::Nor},       {"xnor", BoolOp::Xnor}};

// With shift 4, mask 0x30, or 0x01 and xor 0xFF, 0x0F becomes 0xF0, 0x30, 0x31 and at last 0xCE.
uint32_t Apply(const BitRecipe& recipe, uint32_t bits) {
    bits = recipe.shift < 0 ? ShiftRight(bits, -recipe.shift) : ShiftLeft(bits, recipe.shift);
    if (recipe.mask != 0) bits &= recipe.mask;
    return (bits | recipe.orValue) ^ recipe.xorValue;
}

}  // namespace

void VectBitShift(ByteSpan bytes, int64_t count) {
    const int64_t size = std::ssize(bytes);
    const auto byteAt = [&](int64_t at) { return at >= 0 && at < size ? bytes[at] : 0; };
    const auto move = [&](int64_t to) {
        const int64_t fromBit = 8 * to - count;
        // Rounds down for negative numbers too: count 3 and byte 0 give bit -3, so byte -1, read
        // as 0, and a shift by 5.
        const int64_t from = fromBit >> 3;
        bytes[to] = static_cast<uint8_t>((byteAt(from + 1) << 8 | byteAt(from)) >> (fromBit & 7));
    };
    // An upward shift takes from lower bytes and so starts at the top; the other order would read
    // bytes already shifted.
    for (int64_t k = 0; k < size; ++k) move(count > 0 ? size - 1 - k : k);
}

void VectLogOp(ElementSpan vector, const BitRecipe& recipe, int64_t start, int64_t length) {
    const int64_t end = vector.EndOfRange(start, length);
    DispatchElemType(vector.type, [&]<typename T>() {
        for (int64_t at = start; at < end; ++at) {
            T& element = vector.As<T>()[at];
            if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(uint32_t)) {
                // Made unsigned first, so that a small negative element brings no sign bits into a
                // right shift.
                element = static_cast<T>(Apply(recipe, std::make_unsigned_t<T>(element)));
            } else {
                const uint32_t bits = Apply(recipe, RoundToInt(ElementToDouble(element)));
                element = ToElement<T>(static_cast<int32_t>(bits));
            }
        }
    });
}

BoolOp BoolOpNamed(std::string_view name) {
    for (const auto& [known, op] : kBoolOpNames) {
        if (EqualsNoCase(name, known)) return op;
    }
    return BoolOp::Clear;
}

void MemBool(ByteSpan destination, ByteView source, BoolOp op) {
    // Xor is 6, binary 0110: 0xFF for onlyD and onlyS, 0 for the other two.
    const auto resultFor = [op](int row) { return TestBit(uint32_t(op), row) ? 0xFF : 0; };
    const int neither = resultFor(0), onlyD = resultFor(1), onlyS = resultFor(2);
    const int both = resultFor(3);
    // Gives the loop bytes to read; the results of Clear and Set do not depend on them.
    if (source.empty()) source = destination;
    for (size_t from = 0; uint8_t & d : destination) {
        const uint8_t s = source[from];
        d = static_cast<uint8_t>((~s & ((~d & neither) | (d & onlyD))) |
                                 (s & ((~d & onlyS) | (d & both))));
        if (++from == source.size()) from = 0;
    }
}

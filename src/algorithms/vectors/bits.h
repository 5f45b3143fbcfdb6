// Bit operations on whole vectors and areas of memory.
#pragma once

#include "algorithms/vectors/element_span.h"

// Shifts the bytes as one long number, the lowest byte first. A positive count shifts upwards.
void VectBitShift(ByteSpan bytes, int64_t count);

// Applied to an element in this order.
struct BitRecipe {
    int64_t shift = 0;  // Positive: to the left.
    uint32_t mask = 0;  // 0 means all bits.
    uint32_t orValue = 0;
    uint32_t xorValue = 0;
};

// The start is not negative; a length that is not positive means all.
void VectLogOp(ElementSpan vector, const BitRecipe& recipe, int64_t start, int64_t length);

// A truth table: bit 2 s + d is the result for the source bit s and the destination bit d. All
// sixteen are operations, not only those with a name.
enum class BoolOp : uint8_t {
    Clear = 0,
    Nor = 1,
    NotSource = 3,
    Xor = 6,
    Nand = 7,
    And = 8,
    Xnor = 9,
    Or = 14,
    Set = 15,
};

// An unknown name means Clear.
BoolOp BoolOpNamed(std::string_view name);

// Combines the destination with the source, which is repeated if it is shorter. Clear and Set need
// no source.
void MemBool(ByteSpan destination, ByteView source, BoolOp op);

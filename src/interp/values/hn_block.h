// Hn values in vector blocks.
//
// The number lies in the block's data (algorithms/hn/layout.h), its resolution and its other
// settings in the header. Arithmetic loads a value, computes on the copy and stores the result, so
// that neither a failure nor a macro that runs meanwhile can leave half a number behind.
#pragma once

#include "algorithms/hn/layout.h"
#include "algorithms/hn/values/value.h"
#include "interp/values/value.h"
#include "interp/values/vector.h"

inline HnStoredHeader& HnHeader(VectorBlock& block) { return *block.Data<HnStoredHeader>(); }

// All the words that the block has room for.
std::span<const uint32_t> HnWords(const VectorBlock& block);

// How many limbs fit into the block.
inline int64_t HnRoom(const VectorBlock& block) {
    return std::ssize(HnWords(block)) - HnStoredHeader::kExtraWords;
}

int64_t HnBlockResolution(const VectorBlock& block);
void SetHnBlockResolution(VectorBlock& block, int64_t resolution);

HnValue LoadHnValue(const VectorBlock& block);

// The block has HnStoredWords(value.number) elements of type Hn.
void StoreHnValue(const HnValue& value, VectorBlock& block);

// Replaces the number and keeps the settings. The block moves only if it has to grow.
Error StoreHnNumber(const HnNumber& number, VectorBlock*& holder);

// Sets `re` and `ext` of an Hn operand to the value of its number.
void HnToDouble(Value& operand);

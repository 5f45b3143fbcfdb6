// An Hn number as it lies in the data of a vector block, where macros can read and change it:
//
//   word 0     bit 31: the sign; bits 0 to 30: the number of limbs
//   word 1     the exponent
//   word 2...  the limbs, lowest first, and one spare word of zero
#pragma once

#include <cstdint>
#include <span>

#include "algorithms/hn/number.h"

struct HnStoredHeader {
    static constexpr int64_t kHeaderWords = 2;
    static constexpr int64_t kExtraWords = kHeaderWords + 1;

    uint32_t count : 31;  // May include zero limbs at the top.
    uint32_t negative : 1;
    int32_t exponent;
};
static_assert(sizeof(HnStoredHeader) == HnStoredHeader::kHeaderWords * sizeof(Limb));

inline int64_t HnStoredWords(const HnNumber& x) { return x.Count() + HnStoredHeader::kExtraWords; }

// Reads no further than the words reach, whatever count a macro has written into them.
HnNumber LoadHnNumber(std::span<const uint32_t> words);

// The value alone, for which the top limbs are enough.
R80 StoredHnToR80(std::span<const uint32_t> words);

// There must be HnStoredWords(x) words.
void StoreHnNumber(const HnNumber& x, std::span<uint32_t> words);

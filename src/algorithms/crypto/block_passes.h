// The inner loops of CryptBinBlock: a forward and a backward pass of keyed substitutions.
//
// For every byte a lane yields 32 bits, which choose one of four permutations and the values
// that are added before and after it. The lanes are left as the passes advanced them.
#pragma once

#include "algorithms/crypto/lanes.h"
#include "algorithms/crypto/secrets.h"

// A text has no NUL, so its tables permute one value fewer and leave the last in its place.
constexpr int kTextAlphabetSize = 255;

struct BlockTables {
    using Rows = std::array<std::array<uint8_t, 256>, 4>;

    Rows forward;
    Rows inverse;
    std::array<uint16_t, 2> chainSeeds;  // By CipherPass.
};

using CompactBlockLanes = std::array<CompactLanes<4>, 2>;  // By CipherPass.

void CryptBinRound(CryptDirection direction, ByteSpan data, const BlockTables& tables,
                   RegularLanes& lanes);

// Maps bytes that are not NUL to bytes that are not NUL.
void CryptBinRoundAlt(CryptDirection direction, ByteSpan text, const BlockTables& tables,
                      RegularLanes& lanes);

// Mode 0.
void CryptBinRoundCompact(CryptDirection direction, ByteSpan data, const BlockTables& tables,
                          CompactBlockLanes& lanes);

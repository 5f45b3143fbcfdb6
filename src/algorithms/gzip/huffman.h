// Canonical Huffman codes: the lengths of the codes alone determine their bits.
//
// A length of 0 marks a symbol that is not used.
#pragma once

#include <vector>

#include "algorithms/gzip/format.h"

namespace deflate {

using CodeLengths = std::span<const uint8_t>;
using LengthCounts = std::array<uint16_t, kMaxCodeBits + 1>;

// How many codes there are of each length from 1 up.
LengthCounts CountLengths(CodeLengths lengths);

// The code of every symbol, first bit lowest, as it lies in the stream.
std::array<uint16_t, kLiteralSymbols> AssignCodes(CodeLengths lengths);

// The lengths of a short code for symbols of these frequencies, without unused symbols at the end.
// The code always has at least two symbols, since not every reader takes fewer.
std::vector<uint8_t> ChooseCodeLengths(std::span<const uint32_t> frequencies, int maxBits);

}  // namespace deflate

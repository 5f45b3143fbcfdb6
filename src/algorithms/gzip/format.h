// What the writer and the reader of deflate data (RFC 1951) have to agree on.
//
// A block is a sequence of Huffman codes from two alphabets. The first holds the literal bytes, the
// end of the block and the lengths of matches; a length is followed by a code of the second, the
// distance back to where the match begins.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace deflate {

enum class BlockType : uint32_t { Stored, Fixed, Dynamic };
constexpr int kBlockTypeBits = 2;
constexpr int kStoredLengthBits = 16;

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxCodeBits = 15;

constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;

// A symbol that stands for several values: the first of them, and how many bits follow to pick one.
struct SymbolRange {
    uint16_t base;
    uint8_t extraBits;
};

// The ranges double in width after every `perWidth` symbols, once twice as many have passed.
template <size_t Count>
constexpr std::array<SymbolRange, Count> DoublingRanges(int first, int perWidth) {
    std::array<SymbolRange, Count> ranges{};
    for (int symbol = 0; auto& range : ranges) {
        const int bits = symbol < perWidth ? 0 : symbol / perWidth - 1;
        range = {static_cast<uint16_t>(first), static_cast<uint8_t>(bits)};
        first += 1 << bits;
        ++symbol;
    }
    return ranges;
}

inline constexpr auto kLengthRanges = [] {
    auto ranges = DoublingRanges<29>(kMinMatch, 4);
    ranges.back() = {kMaxMatch, 0};
    return ranges;
}();
inline constexpr auto kDistanceRanges = DoublingRanges<30>(1, 2);

// Both alphabets have room for two more symbols than have a meaning.
constexpr size_t kLiteralSymbols = 288;
constexpr size_t kDistanceSymbols = 32;

inline constexpr auto kFixedLiteralLengths = [] {
    std::array<uint8_t, kLiteralSymbols> lengths{};
    for (size_t s = 0; s < lengths.size(); ++s) {
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    }
    return lengths;
}();
inline constexpr auto kFixedDistanceLengths = [] {
    std::array<uint8_t, kDistanceSymbols> lengths{};
    lengths.fill(5);
    return lengths;
}();

// A dynamic block begins with the lengths of its codes, written in a third alphabet: 0 to 15 are
// lengths, the other three symbols are runs.
constexpr size_t kHeaderSymbols = 19;
constexpr int kRepeatPrevious = 16;
constexpr int kFewZeros = 17;
constexpr int kManyZeros = 18;
inline constexpr std::array<SymbolRange, 3> kRunRanges = {{{3, 2}, {3, 3}, {11, 7}}};

constexpr SymbolRange kLiteralCount = {kFirstLengthSymbol, 5};
constexpr SymbolRange kDistanceCount = {1, 5};
constexpr SymbolRange kHeaderCount = {4, 4};
constexpr int kHeaderLengthBits = 3;
inline constexpr std::array<uint8_t, kHeaderSymbols> kHeaderOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

}  // namespace deflate

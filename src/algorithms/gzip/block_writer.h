// The second half of the compressor: collects literals and matches, and writes each block in the
// form that is shortest for it (stored, with the fixed codes, or with codes of its own).
#pragma once

#include <optional>
#include <vector>

#include "algorithms/gzip/huffman.h"
#include "base/bytes.h"

namespace deflate {

// Appends bits, the lowest first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out), size_(out.size()) {}

    // Makes room for what is about to be put.
    void Reserve(size_t bytes) { out_.resize(size_ + bytes + kSpareBytes); }
    void Put(uint32_t value, int bits);
    void Put(SymbolRange range, size_t value) { Put(value - range.base, range.extraBits); }
    void Put(ByteView bytes);
    void AlignToByte() { Put(0, -count_ & 7); }
    void Finish();

private:
    static constexpr size_t kSpareBytes = 16;

    std::vector<uint8_t>& out_;
    size_t size_;
    uint64_t bits_ = 0;
    int count_ = 0;
};

class BlockWriter {
public:
    BlockWriter(std::vector<uint8_t>& out, bool endsEarly);

    void AddLiteral(uint8_t byte) {
        ++literalFrequencies_[byte];
        tokens_.push_back({byte, 0});
    }
    void AddMatch(int length, int distance);

    // Whether the block, which stands for this much input by now, should end here.
    bool IsDue(size_t inputSize) const {
        if (tokens_.size() == kMaxTokens) return true;
        return endsEarly_ && tokens_.size() % kTokensPerReview == 0 && PaysToEnd(inputSize);
    }

    // Writes the block and begins the next. Without its input it cannot be stored.
    void FlushBlock(std::optional<ByteView> input, bool final);

private:
    static constexpr size_t kMaxTokens = 32767;
    static constexpr size_t kTokensPerReview = 4096;

    struct Token {
        uint16_t value;     // The byte, or the length of the match.
        uint16_t distance;  // 0 for a literal.
    };

    void BeginBlock();
    bool PaysToEnd(size_t inputSize) const;
    size_t CodedBits(CodeLengths literalLengths, CodeLengths distanceLengths) const;
    void WriteStored(ByteView input);
    void WriteTokens(CodeLengths literalLengths, CodeLengths distanceLengths);

    BitWriter writer_;
    const bool endsEarly_;
    std::vector<Token> tokens_;
    std::array<uint32_t, kFirstLengthSymbol + kLengthRanges.size()> literalFrequencies_;
    std::array<uint32_t, kDistanceRanges.size()> distanceFrequencies_;
};

}  // namespace deflate

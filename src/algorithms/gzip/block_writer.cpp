/*
 * Turns the literals and matches of a block into bits. Tokens are kept in order while their
 * symbols are counted; FlushBlock then makes Huffman codes from the counts, works out the size
 * with those codes and with the fixed ones, and writes the shortest form, which may also be the
 * plain input. The size found beforehand decides how much room is reserved, so the code that
 * counts bits and the code that writes them must agree. After each flush the tokens and counts
 * start afresh.
 */
#include "algorithms/gzip/block_writer.h"

#include <algorithm>
#include <bit>

namespace deflate {
namespace {

constexpr int kBlockHeaderBits = 1 + kBlockTypeBits;
constexpr size_t kStoredOverhead = 2 * kStoredLengthBits / 8;
// The header code's own lengths are written in three bits each, so none may exceed 7.
constexpr int kMaxHeaderCodeBits = (1 << kHeaderLengthBits) - 1;

// Maps a match length to its symbol, counted from 0. Each symbol fills the table from its base to
// the end and the next one overwrites the tail: length 12 ends up with symbol 8, whose base is 11.
// Length 258 gets the last symbol, which has no extra bits.
constexpr auto kLengthSymbols = [] {
    std::array<uint8_t, kMaxMatch + 1> symbols{};
    for (uint8_t symbol = 0; symbol < kLengthRanges.size(); ++symbol) {
        std::fill(symbols.begin() + kLengthRanges[symbol].base, symbols.end(), symbol);
    }
    return symbols;
}();

// Two symbols share each power of two; the bit below the highest tells them apart.
int DistanceSymbol(unsigned distance) {
    // Distance 7 gives offset 6, which is three bits wide, so one extra bit and symbol 2 + (6 >>
    // 1) = 5. The `| 2` keeps the extra bits from going negative for distances 1 and 2.
    const unsigned offset = distance - 1;
    const int extraBits = static_cast<int>(std::bit_width(offset | 2)) - 2;
    return 2 * extraBits + (offset >> extraBits);
}

// `codes` is initialized from `lengths`, so `lengths` must stay declared first.
struct Encoder {
    CodeLengths lengths;
    std::array<uint16_t, kLiteralSymbols> codes = AssignCodes(lengths);

    void Put(BitWriter& writer, int symbol) const { writer.Put(codes[symbol], lengths[symbol]); }
};

// The start of a dynamic block, which describes its two codes.
class DynamicHeader {
public:
    DynamicHeader(CodeLengths literalLengths, CodeLengths distanceLengths)
        : literalCount_(literalLengths.size()), distanceCount_(distanceLengths.size()) {
        AddLengths(literalLengths);
        AddLengths(distanceLengths);

        std::array<uint32_t, kHeaderSymbols> frequencies{};
        for (const Item& item : items_) ++frequencies[item.symbol];
        lengths_ = ChooseCodeLengths(frequencies, kMaxHeaderCodeBits);
        // Gives each header symbol a length, so that the lookups through `order_` stay in range.
        lengths_.resize(kHeaderSymbols);
        // Zero lengths at the end of the order need not be written, since the header says how many
        // follow. Four always stay, because that count is stored less four.
        while (order_.size() > kHeaderCount.base && lengths_[order_.back()] == 0) {
            order_ = order_.first(order_.size() - 1);
        }
    }

    // Has to count exactly what Write puts, as the size of the block is computed from it.
    size_t Bits() const {
        size_t bits = kLiteralCount.extraBits + kDistanceCount.extraBits + kHeaderCount.extraBits +
                      order_.size() * kHeaderLengthBits;
        for (const Item& item : items_) bits += lengths_[item.symbol] + item.Range().extraBits;
        return bits;
    }

    void Write(BitWriter& writer) const {
        writer.Put(kLiteralCount, literalCount_);
        writer.Put(kDistanceCount, distanceCount_);
        writer.Put(kHeaderCount, order_.size());
        for (const uint8_t symbol : order_) writer.Put(lengths_[symbol], kHeaderLengthBits);
        const Encoder encoder{lengths_};
        for (const Item& item : items_) {
            encoder.Put(writer, item.symbol);
            writer.Put(item.Range(), item.count);
        }
    }

private:
    struct Item {
        int symbol;
        int count;

        // A plain length stands for one value without extra bits, so Write adds nothing after its
        // code.
        SymbolRange Range() const {
            return symbol < kRepeatPrevious ? SymbolRange{1, 0}
                                            : kRunRanges[symbol - kRepeatPrevious];
        }
    };

    // Splits the lengths into runs of equal values. The two codes are added separately, so no run
    // crosses from one into the other.
    void AddLengths(CodeLengths lengths) {
        for (auto at = lengths.begin(); at != lengths.end();) {
            const auto end = std::find_if(at, lengths.end(), [&](uint8_t l) { return l != *at; });
            AddRun(*at, static_cast<int>(end - at));
            at = end;
        }
    }

    // Uses the longest runs first and writes what is too short for a run singly. 140 zeros become
    // a run of 138 and two single zeros. A run of another length repeats the one before it, so
    // nine 8s become one 8, a repeat of six and two more 8s.
    void AddRun(int length, int count) {
        const auto addAs = [&](int symbol) {
            const SymbolRange range = kRunRanges[symbol - kRepeatPrevious];
            for (; count >= range.base; count -= items_.back().count) {
                items_.push_back(
                    {symbol, std::min(count, range.base + (1 << range.extraBits) - 1)});
            }
        };
        if (length == 0) {
            addAs(kManyZeros);
            addAs(kFewZeros);
        } else {
            items_.push_back({length, 1});
            --count;
            addAs(kRepeatPrevious);
        }
        items_.insert(items_.end(), count, {length, 1});
    }

    size_t literalCount_;
    size_t distanceCount_;
    std::vector<Item> items_;
    std::vector<uint8_t> lengths_;
    std::span<const uint8_t> order_ = kHeaderOrder;
};

// Counts the three bits in front of the block and rounds up to whole bytes.
size_t BlockBytes(size_t bits) { return (kBlockHeaderBits + bits + 7) / 8; }

}  // namespace

// At most 7 bits wait between calls, so 32 more fit easily. Eight bytes are stored each time, but
// `size_` moves only past the full ones; the next call rewrites the unfinished byte. With 5 bits
// waiting and 15 added, it moves by two and 4 bits stay. `value` must have no bits set above
// `bits`, and the room must have been reserved.
void BitWriter::Put(uint32_t value, int bits) {
    bits_ |= uint64_t{value} << count_;
    count_ += bits;
    StoreUnaligned(&out_[size_], bits_);
    size_ += count_ >> 3;
    bits_ >>= count_ & ~7;
    count_ &= 7;
}

// Bypasses the waiting bits, so the writer must be at a byte boundary.
void BitWriter::Put(ByteView bytes) {
    std::ranges::copy(bytes, &out_[size_]);
    size_ += bytes.size();
}

// Fills up the last byte with zero bits and cuts off the spare room that Reserve added.
void BitWriter::Finish() {
    AlignToByte();
    out_.resize(size_);
}

BlockWriter::BlockWriter(std::vector<uint8_t>& out, bool endsEarly)
    : writer_(out), endsEarly_(endsEarly) {
    BeginBlock();
}

void BlockWriter::BeginBlock() {
    tokens_.clear();
    literalFrequencies_ = {};
    distanceFrequencies_ = {};
    // A coded block ends with this symbol once, so it needs a code even though no token stands for
    // it.
    literalFrequencies_[kEndOfBlock] = 1;
}

// The distance must be at least 1, since a token with distance 0 is read back as a literal.
void BlockWriter::AddMatch(int length, int distance) {
    ++literalFrequencies_[kFirstLengthSymbol + kLengthSymbols[length]];
    ++distanceFrequencies_[DistanceSymbol(distance)];
    tokens_.push_back({static_cast<uint16_t>(length), static_cast<uint16_t>(distance)});
}

// Few matches that save much are a sign that the data has changed its character.
bool BlockWriter::PaysToEnd(size_t inputSize) const {
    size_t matches = 0;
    // A rough estimate: 8 bits for each literal or length, and the fixed code with its extra bits
    // for each distance.
    size_t bits = 8 * tokens_.size();
    for (size_t symbol = 0; symbol < distanceFrequencies_.size(); ++symbol) {
        matches += distanceFrequencies_[symbol];
        bits += distanceFrequencies_[symbol] *
                (kFixedDistanceLengths[symbol] + kDistanceRanges[symbol].extraBits);
    }
    return matches < tokens_.size() / 2 && bits / 8 < inputSize / 2;
}

size_t BlockWriter::CodedBits(CodeLengths literalLengths, CodeLengths distanceLengths) const {
    size_t bits = 0;
    for (size_t s = 0; s < literalFrequencies_.size(); ++s) {
        if (literalFrequencies_[s] == 0) continue;
        // Only the symbols after the end of the block are lengths; the others have no entry in the
        // ranges.
        const int extra = s > kEndOfBlock ? kLengthRanges[s - kFirstLengthSymbol].extraBits : 0;
        bits += literalFrequencies_[s] * (literalLengths[s] + extra);
    }
    for (size_t s = 0; s < distanceFrequencies_.size(); ++s) {
        if (distanceFrequencies_[s] == 0) continue;
        bits += distanceFrequencies_[s] * (distanceLengths[s] + kDistanceRanges[s].extraBits);
    }
    return bits;
}

// The length is followed by its complement, both from a byte boundary. The input must fit in 16
// bits, which FlushBlock checks.
void BlockWriter::WriteStored(ByteView input) {
    const auto length = static_cast<uint16_t>(input.size());
    writer_.AlignToByte();
    writer_.Put(length, kStoredLengthBits);
    writer_.Put(UINT16_MAX - length, kStoredLengthBits);
    writer_.Put(input);
}

void BlockWriter::WriteTokens(CodeLengths literalLengths, CodeLengths distanceLengths) {
    const Encoder literals{literalLengths};
    const Encoder distances{distanceLengths};
    for (const auto [value, distance] : tokens_) {
        if (distance == 0) {
            literals.Put(writer_, value);
            continue;
        }
        literals.Put(writer_, kFirstLengthSymbol + kLengthSymbols[value]);
        // Only the difference from the base is written: length 12 puts a 1 in one bit after its
        // symbol.
        writer_.Put(kLengthRanges[kLengthSymbols[value]], value);
        const int symbol = DistanceSymbol(distance);
        distances.Put(writer_, symbol);
        writer_.Put(kDistanceRanges[symbol], distance);
    }
    literals.Put(writer_, kEndOfBlock);
}

void BlockWriter::FlushBlock(std::optional<ByteView> input, bool final) {
    const auto literalLengths = ChooseCodeLengths(literalFrequencies_, kMaxCodeBits);
    const auto distanceLengths = ChooseCodeLengths(distanceFrequencies_, kMaxCodeBits);
    const DynamicHeader header(literalLengths, distanceLengths);
    const size_t dynamic = BlockBytes(header.Bits() + CodedBits(literalLengths, distanceLengths));
    const size_t fixed = BlockBytes(CodedBits(kFixedLiteralLengths, kFixedDistanceLengths));
    const size_t shortest = std::min(dynamic, fixed);

    // Put doesn't check for room, so this comes before the first bit. A stored block is chosen
    // only when it is no longer than `shortest`, so the room does for it too.
    writer_.Reserve(shortest);
    writer_.Put(final, 1);
    const auto putType = [&](BlockType type) {
        writer_.Put(static_cast<uint32_t>(type), kBlockTypeBits);
    };
    // On a tie the stored form wins, then the fixed codes. An input of 100 bytes is stored once
    // the coded forms need 104 or more.
    if (input && input->size() <= UINT16_MAX && input->size() + kStoredOverhead <= shortest) {
        putType(BlockType::Stored);
        WriteStored(*input);
    } else if (fixed == shortest) {
        putType(BlockType::Fixed);
        WriteTokens(kFixedLiteralLengths, kFixedDistanceLengths);
    } else {
        putType(BlockType::Dynamic);
        header.Write(writer_);
        WriteTokens(literalLengths, distanceLengths);
    }
    // Otherwise the waiting bits stay in the writer and the next block goes on in the same byte.
    if (final) writer_.Finish();
    BeginBlock();
}

}  // namespace deflate

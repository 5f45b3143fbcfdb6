/*
 * Decodes deflate blocks from memory and appends their contents to a vector. Decompress passes one
 * BitReader and one Output from block to block: a stored block is copied, the others go through
 * DecodeBlock with two Decoders, either the fixed ones or those described in the block. Errors
 * travel as thrown Faults, and the destructor of Output trims the vector on that way out too, so
 * the decoded part stays. Peek, Take and Drop do not refill, so the code around them has to call
 * Refill in time.
 */
#include "algorithms/gzip/inflate.h"

#include <algorithm>

#include "algorithms/gzip/huffman.h"

namespace deflate {
namespace {

// Reads bits from the lowest up. A refill holds enough of them for a whole match.
class BitReader {
public:
    explicit BitReader(ByteView input) : next_(input.data()), end_(next_ + input.size()) {}

    // Leaves at least 56 bits unless the input ends first. A match needs up to 48: two codes of 15
    // bits, with 5 and 13 extra bits.
    void Refill() {
        if (end_ - next_ >= 8) [[likely]] {
            bits_ |= LoadUnaligned<uint64_t>(next_) << count_;
            // With 13 bits held, six whole bytes fit, and 13 | 56 is the new count, 61. The load
            // also sets bits above the count. They equal the start of the byte at next_, so the
            // next refill ORs the same values over them.
            next_ += (63 - count_) / 8;
            count_ |= kRefilledBits;
            return;
        }
        for (; count_ < kRefilledBits && next_ != end_; count_ += 8) {
            bits_ |= uint64_t{*next_++} << count_;
        }
    }

    // Bits past the end of the input read as zero, so a lookup there needs no check of its own;
    // Drop reports the shortage.
    uint32_t Peek(int count) const { return bits_ & ((1u << count) - 1); }

    void Drop(int count) {
        if (count > count_) [[unlikely]]
            throw kUnexpectedEnd;
        bits_ >>= count;
        count_ -= count;
    }

    uint32_t Take(int count) {
        const uint32_t value = Peek(count);
        Drop(count);
        return value;
    }

    uint32_t Take(SymbolRange range) { return range.base + Take(range.extraBits); }

    // The input from the next byte boundary on.
    ByteView Rest() const { return {next_ - count_ / 8, end_}; }

private:
    static constexpr int kRefilledBits = 56;

    const uint8_t* next_;
    const uint8_t* end_;
    uint64_t bits_ = 0;
    int count_ = 0;
};

// Finds the short codes, which are the frequent ones, in a table, and counts its way to the others.
class Decoder {
public:
    static constexpr int kNoSymbol = kLiteralSymbols;

    Decoder(CodeLengths lengths, Fault badCode) : counts_(CountLengths(lengths)) {
        if (!IsUsable()) throw badCode;

        LengthCounts place{};
        for (int bits = 1; bits < kMaxCodeBits; ++bits) {
            place[bits + 1] = place[bits] + counts_[bits];
        }
        const auto codes = AssignCodes(lengths);
        for (uint16_t symbol = 0; symbol < lengths.size(); ++symbol) {
            const uint16_t bits = lengths[symbol];
            if (bits == 0) continue;
            sorted_[place[bits]++] = symbol;
            if (bits > kTableBits) continue;
            // The bits above a short code belong to whatever follows it, so all their values get
            // the same entry: a 3-bit code fills 128 of the 1024 places. Longer codes leave bits
            // at 0, which sends Decode to FindLong.
            for (size_t at = codes[symbol]; at < table_.size(); at += size_t{1} << bits) {
                table_[at] = {symbol, bits};
            }
        }
    }

    int Decode(BitReader& reader) const {
        Entry entry = table_[reader.Peek(kTableBits)];
        if (entry.bits == 0) [[unlikely]]
            entry = FindLong(reader.Peek(kMaxCodeBits));
        reader.Drop(entry.bits);
        return entry.symbol;
    }

private:
    static constexpr int kTableBits = 10;

    struct Entry {
        uint16_t symbol;
        uint16_t bits;
    };

    // A code has to use up all bit patterns, unless it has no symbol or a single one of one bit.
    bool IsUsable() const {
        // How many codes are still free at the current length. Lengths 1, 2, 2 give 1 and then 0,
        // a full code; three codes of one bit give -1, which ends the loop.
        int unused = 1;
        int symbols = 0;
        for (int bits = 1; bits <= kMaxCodeBits && unused >= 0; ++bits) {
            unused = 2 * unused - counts_[bits];
            symbols += counts_[bits];
        }
        return unused == 0 || (symbols <= 1 && symbols == counts_[1]);
    }

    // Goes through the lengths in order; rank counts from the first code of the current length,
    // whose symbol is at sorted_[first]. With lengths 1, 2, 2 and the bits 1, 1, rank 1 passes the
    // single 1-bit code and becomes 0, then 1, which picks sorted_[2].
    Entry FindLong(uint32_t stream) const {
        size_t first = 0;
        size_t rank = 0;
        for (uint16_t bits = 1; bits <= kMaxCodeBits; ++bits, stream >>= 1) {
            rank = 2 * rank + (stream & 1);
            if (rank < counts_[bits]) return {sorted_[first + rank], bits};
            rank -= counts_[bits];
            first += counts_[bits];
        }
        return {kNoSymbol, 0};
    }

    LengthCounts counts_;
    std::array<uint16_t, kLiteralSymbols> sorted_{};
    std::array<Entry, 1 << kTableBits> table_{};
};

struct BlockCodes {
    Decoder literals;
    Decoder distances;

    BlockCodes(CodeLengths literalLengths, CodeLengths distanceLengths)
        : literals(literalLengths, {"bad character tree"}),
          distances(distanceLengths, {"bad string tree"}) {}
};

Decoder ReadHeaderCode(BitReader& reader) {
    constexpr Fault kBadCode{"bad header tree"};
    std::array<uint8_t, kHeaderSymbols> lengths{};
    for (const uint8_t symbol : std::span(kHeaderOrder).first(reader.Take(kHeaderCount))) {
        reader.Refill();
        lengths[symbol] = static_cast<uint8_t>(reader.Take(kHeaderLengthBits));
    }
    // With two or more symbols, the Decoder accepts only a complete code. So Decode cannot return
    // kNoSymbol here, which ReadDynamicCodes would use as an index into kRunRanges.
    if (std::ranges::count(lengths, 0) >= std::ssize(lengths) - 1) throw kBadCode;
    return Decoder(lengths, kBadCode);
}

BlockCodes ReadDynamicCodes(BitReader& reader) {
    const size_t literals = reader.Take(kLiteralCount);
    const size_t total = literals + reader.Take(kDistanceCount);
    const Decoder header = ReadHeaderCode(reader);

    // The lengths of both codes form one sequence, and a run may cross the border: with 257
    // literal lengths, a run of 10 from index 250 sets the last 7 of them and the first 3 distance
    // lengths.
    std::vector<uint8_t> lengths;
    while (lengths.size() < total) {
        reader.Refill();
        const int symbol = header.Decode(reader);
        if (symbol < kRepeatPrevious) {
            lengths.push_back(static_cast<uint8_t>(symbol));
            continue;
        }
        const size_t run = reader.Take(kRunRanges[symbol - kRepeatPrevious]);
        if (symbol == kRepeatPrevious && lengths.empty()) throw Fault{"bad tree code"};
        if (lengths.size() + run > total) throw Fault{"bad tree length"};
        const uint8_t length = symbol == kRepeatPrevious ? lengths.back() : 0;
        lengths.resize(lengths.size() + run, length);
    }
    return {CodeLengths(lengths).first(literals), CodeLengths(lengths).subspan(literals)};
}

// Writes into a vector that is kept a little longer than its contents until the end.
class Output {
public:
    // Distances cannot reach behind start_, into contents the vector already had. These must not
    // exceed maxSize, since Grow takes the space left as an unsigned difference.
    Output(std::vector<uint8_t>& bytes, size_t maxSize)
        : bytes_(bytes), maxSize_(maxSize), start_(bytes.size()), size_(start_), room_(start_) {}
    Output(const Output&) = delete;
    ~Output() { bytes_.resize(size_); }

    void Put(uint8_t byte) { *Extend(1) = byte; }
    void Put(ByteView run) { std::ranges::copy(run, Extend(run.size())); }

    void Repeat(size_t distance, size_t length) {
        if (distance > size_ - start_) throw Fault{"bad string pointer"};
        uint8_t* to = Extend(length);
        const uint8_t* const end = to + length;
        if (distance >= kStride) {
            // At this distance source and target of a stride do not overlap. Copying 20 bytes
            // writes 32; the excess lands in the kStride bytes that Grow keeps behind room_.
            for (; to < end; to += kStride) std::memcpy(to, to - distance, kStride);
        } else {
            // The source may be a byte this loop has just written: distance 1 repeats the last
            // byte.
            for (; to < end; ++to) *to = *(to - distance);
        }
    }

private:
    static constexpr size_t kStride = 16;
    static constexpr size_t kLeastGrowth = 4096;

    uint8_t* Extend(size_t count) {
        if (room_ - size_ < count) [[unlikely]]
            Grow(count);
        size_ += count;
        return bytes_.data() + size_ - count;
    }

    void Grow(size_t count) {
        if (count > maxSize_ - size_) throw kOutOfMemory;
        const size_t room = std::min(maxSize_, size_ + count + (size_ - start_) / 4 + kLeastGrowth);
        bytes_.resize(room + kStride);
        room_ = room;
    }

    std::vector<uint8_t>& bytes_;
    const size_t maxSize_;
    const size_t start_;
    size_t size_;
    size_t room_;
};

void CopyStoredBlock(BitReader& reader, Output& output) {
    // Drops the bits up to the byte boundary and gives back the whole bytes that were read ahead.
    reader = BitReader(reader.Rest());
    reader.Refill();
    const size_t length = reader.Take(kStoredLengthBits);
    reader.Drop(
        kStoredLengthBits);  // The complement; the checksum of the member has the last word.

    const ByteView rest = reader.Rest();
    // A block that is cut short still delivers the bytes it has before the fault.
    output.Put(rest.first(std::min(length, rest.size())));
    if (rest.size() < length) throw kUnexpectedEnd;
    reader = BitReader(rest.subspan(length));
}

// Takes the reader by value, so that the compiler can keep it in registers.
BitReader DecodeBlock(BitReader reader, const BlockCodes& codes, Output& output) {
    for (;;) {
        reader.Refill();
        const int symbol = codes.literals.Decode(reader);
        if (symbol < kEndOfBlock) {
            output.Put(static_cast<uint8_t>(symbol));
            continue;
        }
        if (symbol == kEndOfBlock) return reader;

        const size_t lengthSymbol = symbol - kFirstLengthSymbol;
        if (lengthSymbol >= kLengthRanges.size()) throw Fault{"bad string length code"};
        const size_t length = reader.Take(kLengthRanges[lengthSymbol]);

        const size_t distanceSymbol = codes.distances.Decode(reader);
        if (distanceSymbol >= kDistanceRanges.size()) throw Fault{"bad string pointer code"};
        output.Repeat(reader.Take(kDistanceRanges[distanceSymbol]), length);
    }
}

}  // namespace

ByteView Decompress(ByteView input, std::vector<uint8_t>& out, size_t maxSize) {
    static const BlockCodes kFixedCodes(kFixedLiteralLengths, kFixedDistanceLengths);
    BitReader reader(input);
    Output output(out, maxSize);
    for (bool final = false; !final;) {
        // Enough for the block header and the three counts of a dynamic block, 17 bits in all.
        reader.Refill();
        final = reader.Take(1);
        switch (static_cast<BlockType>(reader.Take(kBlockTypeBits))) {
            case BlockType::Stored: CopyStoredBlock(reader, output); break;
            case BlockType::Fixed: reader = DecodeBlock(reader, kFixedCodes, output); break;
            case BlockType::Dynamic: {
                const BlockCodes codes = ReadDynamicCodes(reader);
                reader = DecodeBlock(reader, codes, output);
                break;
            }
            default: throw Fault{"bad block type"};
        }
    }
    return reader.Rest();
}

}  // namespace deflate

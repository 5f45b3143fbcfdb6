/*
 * Runs AES in CBC mode, either through lookup tables built at compile time or through the
 * processor's AES instructions, as g_CryptoInstructions.aes decides on each call. AesSetKey must
 * come first: it expands the key into one schedule per direction, and both ways of working share
 * them. Single blocks take the same path with a chain of zeros. Input must consist of whole
 * 16-byte blocks, because encryption steps on by a block until the span is empty.
 */
#include "algorithms/crypto/aes/aes.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "algorithms/crypto/processor.h"
#include "algorithms/crypto/secrets.h"

namespace {

// Multiplies in the field of 256 elements: a doubles at each step, and the reduction is added when
// its top bit drops out. For 0x80 times 2, a becomes 0x1B, which is the product.
constexpr uint8_t FieldProduct(uint8_t a, uint8_t b) {
    constexpr uint8_t kReduction = 0x1B;
    uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a = a << 1 ^ (a & 0x80 ? kReduction : 0);
    }
    return product;
}

using ByteTable = std::array<uint8_t, 256>;

// The powers of 3 run through the whole field while those of its inverse supply the reciprocals.
constexpr ByteTable kSubstitution = [] {
    constexpr uint8_t kInverseOfThree = 0xF6, kAffineConstant = 0x63;
    // Zero has no reciprocal and the loop never reaches it, so its entry is set here to the
    // constant alone.
    ByteTable table = {kAffineConstant};
    uint8_t x = 1, y = 1;
    // x and y stay reciprocal throughout. The second pass has x = 3 and y = 0xF6, which gives
    // table[3] = 0x7B.
    do {
        table[x] = y ^ std::rotl(y, 1) ^ std::rotl(y, 2) ^ std::rotl(y, 3) ^ std::rotl(y, 4) ^
                   kAffineConstant;
        x = FieldProduct(x, 3);
        y = FieldProduct(y, kInverseOfThree);
    } while (x != 1);
    return table;
}();

constexpr ByteTable kInverseSubstitution = [] {
    ByteTable table;
    for (int x = 0; x < 256; ++x) table[kSubstitution[x]] = x;
    return table;
}();

// One direction of the cipher. A column is a word with its first row in the low byte.
struct RoundTables {
    ByteTable substitution;
    std::array<uint32_t, 256> mixed;  // What a byte of the first row adds to its new column.
    int rowShift;

    // Joins substitution and column mixing in one lookup. Forward, byte 0 becomes 0x63, and the
    // factors 2, 1, 1, 3 make mixed[0] = 0xA56363C6. The other rows need no tables of their own,
    // since their shares are the same word rotated by whole bytes.
    constexpr RoundTables(const ByteTable& table, std::array<uint8_t, 4> factors, int shift)
        : substitution(table), mixed{}, rowShift(shift) {
        for (int x = 0; x < 256; ++x) {
            for (int row = 0; row < 4; ++row) {
                mixed[x] |= uint32_t{FieldProduct(table[x], factors[row])} << 8 * row;
            }
        }
    }
};

constexpr RoundTables kForward(kSubstitution, {2, 1, 1, 3}, 1);
// Shifting by 3 columns modulo 4 undoes the forward shift by 1.
constexpr RoundTables kBackward(kInverseSubstitution, {14, 9, 13, 11}, 3);

constexpr uint8_t RowOf(uint32_t column, int row) { return column >> 8 * row; }

uint32_t SubstituteColumn(uint32_t column) {
    uint32_t result = 0;
    for (int row = 0; row < 4; ++row)
        result |= uint32_t{kSubstitution[RowOf(column, row)]} << 8 * row;
    return result;
}

// The backward table starts with the inverse substitution, so substituting forward first cancels
// it and leaves just the inverse mixing.
uint32_t UnmixColumn(uint32_t column) {
    uint32_t result = 0;
    for (int row = 0; row < 4; ++row) {
        result ^= std::rotl(kBackward.mixed[kSubstitution[RowOf(column, row)]], 8 * row);
    }
    return result;
}

using Columns = std::array<uint32_t, 4>;

// The result is built apart from the state because each new column draws on four old ones. The
// last round leaves out the mixing.
template <const RoundTables& kTables, bool kLastRound>
Columns Round(const Columns& state, const uint32_t* key) {
    Columns next;
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
        next[column] = key[column];
#pragma GCC unroll 4
        for (int row = 0; row < 4; ++row) {
            // Going forward, row 2 of column 3 comes from column (3 + 2) % 4 = 1.
            const uint8_t byte = RowOf(state[(column + row * kTables.rowShift) % 4], row);
            const uint32_t share = kLastRound ? kTables.substitution[byte] : kTables.mixed[byte];
            next[column] ^= std::rotl(share, 8 * row);
        }
    }
    return next;
}

template <const RoundTables& kTables>
void TransformByTables(const std::array<uint32_t, 64>& keys, int rounds, ByteSpan block) {
    auto state = LoadUnaligned<Columns>(block.data());
    for (int column = 0; column < 4; ++column) state[column] ^= keys[column];
    for (int round = 1; round < rounds; ++round)
        state = Round<kTables, false>(state, &keys[4 * round]);
    StoreUnaligned(block.data(), Round<kTables, true>(state, &keys[4 * rounds]));
}

void EncryptCbcByTables(const AesKeySchedule& context, AesBlock& chain, ByteSpan blocks) {
    for (; !blocks.empty(); blocks = blocks.subspan(kAesBlockSize)) {
        // The chain doubles as the working block: it takes in the plaintext, is encrypted in place
        // and is then ready for the next block.
        XorBytes(chain, blocks);
        TransformByTables<kForward>(context.encryptionKeys, context.rounds, chain);
        StoreUnaligned(blocks.data(), chain);
    }
}

void DecryptCbcByTables(const AesKeySchedule& context, AesBlock& chain, ByteSpan blocks) {
    for (; !blocks.empty(); blocks = blocks.subspan(kAesBlockSize)) {
        // The ciphertext has to be saved before it is overwritten in place, as it is the chain for
        // the next block.
        const auto encrypted = LoadUnaligned<AesBlock>(blocks.data());
        TransformByTables<kBackward>(context.decryptionKeys, context.rounds, blocks);
        XorBytes(blocks.first(kAesBlockSize), chain);
        chain = encrypted;
    }
}

__m128i RoundKey(const std::array<uint32_t, 64>& keys, int round) {
    return LoadUnaligned<__m128i>(&keys[4 * round]);
}

// May be called only where the processor has the AES instructions. The chain stays in a register
// between blocks and is stored once at the end, so empty input leaves it as it was.
[[gnu::target("aes")]] void EncryptCbcByInstructions(const AesKeySchedule& context, AesBlock& chain,
                                                     ByteSpan blocks) {
    const auto& keys = context.encryptionKeys;
    const int rounds = context.rounds;
    auto state = std::bit_cast<__m128i>(chain);
    for (; !blocks.empty(); blocks = blocks.subspan(kAesBlockSize)) {
        state ^= LoadUnaligned<__m128i>(blocks.data()) ^ RoundKey(keys, 0);
        for (int round = 1; round < rounds; ++round)
            state = _mm_aesenc_si128(state, RoundKey(keys, round));
        state = _mm_aesenclast_si128(state, RoundKey(keys, rounds));
        StoreUnaligned(blocks.data(), state);
    }
    chain = std::bit_cast<AesBlock>(state);
}

// Decrypting, no block waits for another, so several go through the rounds side by side.
// Returns the blocks that do not fill a last group.
template <size_t kGroup>
[[gnu::target("aes")]] ByteSpan DecryptCbcByInstructions(const AesKeySchedule& context,
                                                         AesBlock& chain, ByteSpan blocks) {
    const auto& keys = context.decryptionKeys;
    const int rounds = context.rounds;
    auto previous = std::bit_cast<__m128i>(chain);
    for (; blocks.size() >= kGroup * kAesBlockSize;
         blocks = blocks.subspan(kGroup * kAesBlockSize)) {
        __m128i states[kGroup];
#pragma GCC unroll 8
        for (size_t i = 0; i < kGroup; ++i) {
            states[i] = LoadUnaligned<__m128i>(&blocks[i * kAesBlockSize]) ^ RoundKey(keys, 0);
        }
        for (int round = 1; round < rounds; ++round) {
#pragma GCC unroll 8
            for (__m128i& state : states) state = _mm_aesdec_si128(state, RoundKey(keys, round));
        }
#pragma GCC unroll 8
        for (size_t i = 0; i < kGroup; ++i) {
            uint8_t* const block = &blocks[i * kAesBlockSize];
            const __m128i plain =
                _mm_aesdeclast_si128(states[i], RoundKey(keys, rounds)) ^ previous;
            // The order matters: plain has already used the old chain, and the ciphertext must be
            // picked up before the store replaces it.
            previous = LoadUnaligned<__m128i>(block);
            StoreUnaligned(block, plain);
        }
    }
    chain = std::bit_cast<AesBlock>(previous);
    return blocks;
}

}  // namespace

// A key of 16 bytes gives 4 words, 10 rounds and 44 schedule words; one of 32 bytes gives 8, 14
// and 60, which still fits the 64 of the array.
void AesSetKey(AesKeySchedule& context, ByteView key) {
    const int keyWords = key.size() / 4;
    const int rounds = keyWords + 6;
    const int words = 4 * (rounds + 1);
    // Also zeroes both schedules, so words beyond those in use are 0.
    context = {.rounds = rounds};

    auto& keys = context.encryptionKeys;
    std::ranges::copy(key, BytesOf(keys).begin());
    uint8_t roundConstant = 1;
    for (int i = keyWords; i < words; ++i) {
        uint32_t word = keys[i - 1];
        if (i % keyWords == 0) {
            // With the first row in the low byte, rotating right moves each byte up one row, and
            // the constant lands in the first row. It doubles in the field: after 0x80 comes 0x1B.
            word = SubstituteColumn(std::rotr(word, 8)) ^ roundConstant;
            roundConstant = FieldProduct(roundConstant, 2);
        } else if (keyWords == 8 && i % keyWords == 4) {
            word = SubstituteColumn(word);
        }
        keys[i] = keys[i - keyWords] ^ word;
    }

    // Reverses the order of the rounds but not of the columns within one. With 10 rounds, i = 5
    // takes word 4 * 9 + 1 = 37. The middle keys are unmixed because decryption adds them after
    // the inverse mixing; the first and last have no mixing next to them.
    for (int i = 0; i < words; ++i) {
        const int round = i / 4;
        const uint32_t word = keys[4 * (rounds - round) + i % 4];
        context.decryptionKeys[i] = round == 0 || round == rounds ? word : UnmixColumn(word);
    }
}

void AesEncryptBlock(const AesKeySchedule& context, std::span<uint8_t, kAesBlockSize> block) {
    // With a chain of zeros, CBC on one block is the plain cipher. The chain is overwritten, so it
    // has to be a fresh local.
    AesBlock zeros{};
    AesEncryptCbc(context, zeros, block);
}

void AesDecryptBlock(const AesKeySchedule& context, std::span<uint8_t, kAesBlockSize> block) {
    AesBlock zeros{};
    AesDecryptCbc(context, zeros, block);
}

void AesEncryptCbc(const AesKeySchedule& context, AesBlock& chain, ByteSpan wholeBlocks) {
    if (!g_CryptoInstructions.aes) return EncryptCbcByTables(context, chain, wholeBlocks);
    EncryptCbcByInstructions(context, chain, wholeBlocks);
}

void AesDecryptCbc(const AesKeySchedule& context, AesBlock& chain, ByteSpan wholeBlocks) {
    if (!g_CryptoInstructions.aes) return DecryptCbcByTables(context, chain, wholeBlocks);
    // Of 20 blocks, 16 go through in two groups of eight and the other 4 singly. The chain carries
    // over from the first call to the second.
    const ByteSpan rest = DecryptCbcByInstructions<8>(context, chain, wholeBlocks);
    DecryptCbcByInstructions<1>(context, chain, rest);
}

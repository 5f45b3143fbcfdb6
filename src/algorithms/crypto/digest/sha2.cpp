/*
 * Computes the SHA-2 digests over messages that arrive in pieces. An Init function sets the
 * starting words, the matching Update passes full blocks to a transform and keeps the rest in the
 * buffer, and Final pads, returns the state as big-endian bytes and wipes the context. One
 * template covers the 32-bit and 64-bit variants, with their constants in Family256 and Family512;
 * the 32-bit one gives way to the processor's SHA instructions where g_CryptoInstructions reports
 * them.
 */
#include "algorithms/crypto/digest/sha2.h"

#include <immintrin.h>

#include <bit>

#include "algorithms/crypto/digest/message_blocks.h"
#include "algorithms/crypto/processor.h"
#include "algorithms/crypto/secrets.h"

namespace {

// The rotations of a sigma function. The last one of a schedule function is a shift.
using Rotations = std::array<int, 3>;

struct Family512 {
    using Word = uint64_t;
    static constexpr Rotations kRoundA = {28, 34, 39}, kRoundE = {14, 18, 41};
    static constexpr Rotations kScheduleFar = {1, 8, 7}, kScheduleNear = {19, 61, 6};
    static constexpr std::array<Word, 80> kRoundConstants = {
        0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC,
        0x3956C25BF348B538, 0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118,
        0xD807AA98A3030242, 0x12835B0145706FBE, 0x243185BE4EE4B28C, 0x550C7DC3D5FFB4E2,
        0x72BE5D74F27B896F, 0x80DEB1FE3B1696B1, 0x9BDC06A725C71235, 0xC19BF174CF692694,
        0xE49B69C19EF14AD2, 0xEFBE4786384F25E3, 0x0FC19DC68B8CD5B5, 0x240CA1CC77AC9C65,
        0x2DE92C6F592B0275, 0x4A7484AA6EA6E483, 0x5CB0A9DCBD41FBD4, 0x76F988DA831153B5,
        0x983E5152EE66DFAB, 0xA831C66D2DB43210, 0xB00327C898FB213F, 0xBF597FC7BEEF0EE4,
        0xC6E00BF33DA88FC2, 0xD5A79147930AA725, 0x06CA6351E003826F, 0x142929670A0E6E70,
        0x27B70A8546D22FFC, 0x2E1B21385C26C926, 0x4D2C6DFC5AC42AED, 0x53380D139D95B3DF,
        0x650A73548BAF63DE, 0x766A0ABB3C77B2A8, 0x81C2C92E47EDAEE6, 0x92722C851482353B,
        0xA2BFE8A14CF10364, 0xA81A664BBC423001, 0xC24B8B70D0F89791, 0xC76C51A30654BE30,
        0xD192E819D6EF5218, 0xD69906245565A910, 0xF40E35855771202A, 0x106AA07032BBD1B8,
        0x19A4C116B8D2D0C8, 0x1E376C085141AB53, 0x2748774CDF8EEB99, 0x34B0BCB5E19B48A8,
        0x391C0CB3C5C95A63, 0x4ED8AA4AE3418ACB, 0x5B9CCA4F7763E373, 0x682E6FF3D6B2B8A3,
        0x748F82EE5DEFB2FC, 0x78A5636F43172F60, 0x84C87814A1F0AB72, 0x8CC702081A6439EC,
        0x90BEFFFA23631E28, 0xA4506CEBDE82BDE9, 0xBEF9A3F7B2C67915, 0xC67178F2E372532B,
        0xCA273ECEEA26619C, 0xD186B8C721C0C207, 0xEADA7DD6CDE0EB1E, 0xF57D4F7FEE6ED178,
        0x06F067AA72176FBA, 0x0A637DC5A2C898A6, 0x113F9804BEF90DAE, 0x1B710B35131C471B,
        0x28DB77F523047D84, 0x32CAAB7B40C72493, 0x3C9EBE0A15C9BEBC, 0x431D67C49C100D4C,
        0x4CC5D4BECB3E42B6, 0x597F299CFC657E2A, 0x5FCB6FAB3AD6FAEC, 0x6C44198C4A475817};
};

struct Family256 {
    using Word = uint32_t;
    static constexpr Rotations kRoundA = {2, 13, 22}, kRoundE = {6, 11, 25};
    static constexpr Rotations kScheduleFar = {7, 18, 3}, kScheduleNear = {17, 19, 10};
    // The same cube roots to fewer places.
    static constexpr auto kRoundConstants = [] {
        std::array<Word, 64> words;
        // The upper half of each 64-bit constant: 0x428A2F98D728AE22 becomes 0x428A2F98.
        for (size_t i = 0; i < words.size(); ++i) words[i] = Family512::kRoundConstants[i] >> 32;
        return words;
    }();
};

template <typename Word>
Word RoundSigma(Word x, Rotations by) {
    return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ std::rotr(x, by[2]);
}

template <typename Word>
Word ScheduleSigma(Word x, Rotations by) {
    return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ (x >> by[2]);
}

// A block is sixteen words, 64 bytes for Family256 and 128 for Family512. The blocks must come to
// a whole number of these, or the loop would step past the end.
template <typename Family, typename Word = typename Family::Word>
void PortableTransform(std::array<Word, 8>& state, ByteView blocks) {
    constexpr size_t kRounds = Family::kRoundConstants.size();
    for (; !blocks.empty(); blocks = blocks.subspan(16 * sizeof(Word))) {
        Word w[kRounds];
        for (size_t t = 0; t < 16; ++t)
            w[t] = SwapBytes(LoadUnaligned<Word>(&blocks[t * sizeof(Word)]));
        auto [a, b, c, d, e, f, g, h] = state;
#pragma GCC unroll 8
        for (size_t t = 0; t < kRounds; ++t) {
            if (t >= 16) {
                w[t] = ScheduleSigma(w[t - 2], Family::kScheduleNear) + w[t - 7] +
                       ScheduleSigma(w[t - 15], Family::kScheduleFar) + w[t - 16];
            }
            const Word t1 = h + RoundSigma(e, Family::kRoundE) + (g ^ (e & (f ^ g))) +
                            Family::kRoundConstants[t] + w[t];
            const Word t2 = RoundSigma(a, Family::kRoundA) + ((a & b) | (c & (a | b)));
            // Runs from h down to a, so that each variable hands on its old value before it is
            // replaced. What is needed of the old h and a is already in t1 and t2.
            h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
        }
        const Word result[] = {a, b, c, d, e, f, g, h};
        for (size_t i = 0; i < state.size(); ++i) state[i] += result[i];
    }
}

// The instructions keep the state in two registers and work on four message words at a time.
[[gnu::target("sha,sse4.1")]] void InstructionTransform(std::array<uint32_t, 8>& state,
                                                        ByteView blocks) {
    // _mm_set_epi8 takes the highest byte first, so this mask reverses the bytes within each
    // 32-bit word and leaves the words in order.
    const __m128i bigEndian = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    auto& [a, b, c, d, e, f, g, h] = state;
    __m128i abef = _mm_set_epi32(a, b, e, f);
    __m128i cdgh = _mm_set_epi32(c, d, g, h);

    for (; !blocks.empty(); blocks = blocks.subspan(64)) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
#pragma GCC unroll 16
        for (size_t i = 0; i < 16; ++i) {
            // The four registers form a ring of the last sixteen message words, and this one holds
            // the oldest four. For i = 4, words 0 to 3 become words 16 to 19: msg1 mixes in words
            // 1 to 4, the shifted pair supplies words 9 to 12, and msg2 adds the part that depends
            // on words 14 to 17.
            __m128i& words = w[i % 4];
            if (i < 4) {
                words = _mm_shuffle_epi8(LoadUnaligned<__m128i>(&blocks[16 * i]), bigEndian);
            } else {
                const __m128i last = w[(i - 1) % 4];
                words = _mm_add_epi32(_mm_sha256msg1_epu32(words, w[(i - 3) % 4]),
                                      _mm_alignr_epi8(last, w[(i - 2) % 4], 4));
                words = _mm_sha256msg2_epu32(words, last);
            }
            const __m128i terms =
                _mm_add_epi32(words, LoadUnaligned<__m128i>(&Family256::kRoundConstants[4 * i]));
            // Each instruction does two rounds with the two lower terms and returns the new a, b,
            // e and f, while the old ones serve as c, d, g and h. The registers therefore swap
            // roles after the first and are back in their own after the second, which gets the
            // upper terms moved down.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, terms);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(terms, terms));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const auto first = std::bit_cast<std::array<uint32_t, 4>>(abef);
    const auto second = std::bit_cast<std::array<uint32_t, 4>>(cdgh);
    // Element 0 is the lowest lane, so the array from abef reads f, e, b, a and the one from cdgh
    // reads h, g, d, c.
    state = {first[3], first[2], second[3], second[2], first[1], first[0], second[1], second[0]};
}

// The closure refers to the context, which has to outlive it. InstructionTransform may run only on
// a processor that has its instructions, hence the test of the flag.
auto Sha256Transform(Sha256State& context) {
    return [&context](ByteView blocks) {
        g_CryptoInstructions.sha ? InstructionTransform(context.state, blocks)
                                 : PortableTransform<Family256>(context.state, blocks);
    };
}

auto Sha512Transform(Sha512State& context) {
    return [&context](ByteView blocks) { PortableTransform<Family512>(context.state, blocks); };
}

// For Sha512State the high half of the count can be left out, since 2^64 is a multiple of the
// 128-byte buffer.
size_t WaitingBytes(const auto& context) { return context.byteCount % context.buffer.size(); }

}  // namespace

void Sha224Init(Sha256State& context) {
    context = {.state = {0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511,
                         0x64F98FA7, 0xBEFA4FA4}};
}

void Sha256Init(Sha256State& context) {
    context = {.state = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C,
                         0x1F83D9AB, 0x5BE0CD19}};
}

void Sha256Update(Sha256State& context, ByteView data) {
    AbsorbBlocks(context.buffer, WaitingBytes(context), data, Sha256Transform(context));
    context.byteCount += data.size();
}

Sha256Digest Sha256Final(Sha256State& context) {
    const std::array bitCount = {context.byteCount * 8};
    AbsorbPadding(context.buffer, WaitingBytes(context), BigEndianBytes(bitCount),
                  Sha256Transform(context));
    const Sha256Digest digest = BigEndianBytes(context.state);
    WipeBytes(BytesOf(context));
    return digest;
}

void Sha384Init(Sha512State& context) {
    context = {.state = {0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17,
                         0x152FECD8F70E5939, 0x67332667FFC00B31, 0x8EB44A8768581511,
                         0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4}};
}

void Sha512Init(Sha512State& context) {
    context = {.state = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B,
                         0xA54FF53A5F1D36F1, 0x510E527FADE682D1, 0x9B05688C2B3E6C1F,
                         0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179}};
}

void Sha512Update(Sha512State& context, ByteView data) {
    AbsorbBlocks(context.buffer, WaitingBytes(context), data, Sha512Transform(context));
    context.byteCount += data.size();
    // An unsigned sum smaller than one of its parts has wrapped: a count of 2^64 - 1 plus 2 bytes
    // gives 1, which is less than 2, so the high half takes the carry.
    if (context.byteCount < data.size()) ++context.byteCountHigh;
}

Sha512Digest Sha512Final(Sha512State& context) {
    // Multiplies the 128-bit byte count by eight. The three bits shifted out of the low half move
    // into the high half, so 2^61 bytes become {1, 0}. The high half comes first because the
    // length field is big-endian.
    const std::array bitCount = {context.byteCountHigh << 3 | context.byteCount >> 61,
                                 context.byteCount << 3};
    AbsorbPadding(context.buffer, WaitingBytes(context), BigEndianBytes(bitCount),
                  Sha512Transform(context));
    const Sha512Digest digest = BigEndianBytes(context.state);
    WipeBytes(BytesOf(context));
    return digest;
}

Sha256Digest Sha256(std::initializer_list<ByteView> pieces) {
    Sha256State context;
    Sha256Init(context);
    // Nothing marks where a piece ends, so "ab", "c" and "a", "bc" give the same digest.
    for (const ByteView piece : pieces) Sha256Update(context, piece);
    return Sha256Final(context);
}

/*
 * Turns a message that arrives in pieces into its 16-byte MD5 digest. Md5Init sets the starting
 * state, Md5Update may follow as often as there is data, and Md5Final adds the padding and reads
 * out the result. Full blocks go through Md5Transform, which updates the chaining state and the
 * count of compressed bytes, while an incomplete block waits in the context's buffer.
 */
#include "algorithms/crypto/digest/md5.h"

#include <bit>

#include "algorithms/crypto/digest/message_blocks.h"

namespace {

constexpr size_t kBlockSize = 64;

constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

// A round visits the sixteen words of a block in its own order.
struct Round {
    int firstWord;
    int wordStride;
    int rotations[4];
};
constexpr Round kRounds[4] = {
    {0, 1, {7, 12, 17, 22}},
    {1, 5, {5, 9, 14, 20}},
    {5, 3, {4, 11, 16, 23}},
    {0, 7, {6, 10, 15, 21}},
};

// Each step waits for b, the result of the one before, so b comes in as late as possible.
uint32_t AddRoundFunction(int round, uint32_t sum, uint32_t b, uint32_t c, uint32_t d) {
    // Case 1 can add its two halves separately because c & ~d and b & d never share a set bit, so
    // the sum equals their OR. The half without b can then be worked out early.
    switch (round) {
        case 0: return sum + (d ^ (b & (c ^ d)));
        case 1: return sum + (c & ~d) + (b & d);
        case 2: return sum + (b ^ (c ^ d));
        default: return sum + (c ^ (b | ~d));
    }
}

void Md5Transform(Md5State& context, ByteView blocks) {
    StoreUnaligned(&context.compressedBytes,
                   std::bit_cast<uint64_t>(context.compressedBytes) + blocks.size());
    auto& state = context.state;
    for (; !blocks.empty(); blocks = blocks.subspan(kBlockSize)) {
        auto [a, b, c, d] = state;
#pragma GCC unroll 64
        for (int step = 0; step < 64; ++step) {
            const Round& round = kRounds[step / 16];
            // Sixteen strides are a multiple of 16, so the running step count works in place of
            // one per round. Step 17 is the second of round 1 and reads word (1 + 5 * 17) % 16 =
            // 6.
            const int word = (round.firstWord + round.wordStride * step) % 16;
            uint32_t sum = a + kSines[step] + LoadUnaligned<uint32_t>(&blocks[4 * word]);
            sum = AddRoundFunction(step / 16, sum, b, c, d);
            // The old a is already in sum and may be overwritten. b has to change last, since c
            // takes its old value.
            a = d, d = c, c = b, b += std::rotl(sum, round.rotations[step % 4]);
        }
        state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
    }
}

}  // namespace

void Md5Init(Md5State& context) {
    context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}};
}

void Md5Update(Md5State& context, ByteView data) {
    const size_t waiting = context.waitingBytes % kBlockSize;
    AbsorbBlocks(context.buffer, waiting, data,
                 [&](ByteView blocks) { Md5Transform(context, blocks); });
    context.waitingBytes = (waiting + data.size()) % kBlockSize;
}

Md5Digest Md5Final(Md5State& context) {
    const size_t waiting = context.waitingBytes % kBlockSize;
    // Taken before the padding is absorbed, because Md5Transform would count the padding blocks as
    // message bytes.
    const uint64_t bitCount = (std::bit_cast<uint64_t>(context.compressedBytes) + waiting) * 8;
    AbsorbPadding(context.buffer, waiting, std::bit_cast<std::array<uint8_t, 8>>(bitCount),
                  [&](ByteView blocks) { Md5Transform(context, blocks); });
    return std::bit_cast<Md5Digest>(context.state);
}

Md5Digest Md5(ByteView message) {
    Md5State context;
    Md5Init(context);
    Md5Update(context, message);
    return Md5Final(context);
}

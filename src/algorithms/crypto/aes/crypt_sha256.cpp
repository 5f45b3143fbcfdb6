/*
 * Encrypts or decrypts in place with bytes that come from SHA-256 digests. CryptSha256 walks the
 * chunks and gets a key for each from ChunkKey; CryptChunk then adds digest bytes in a fixed list
 * of steps, or subtracts them with the list run backwards. The ciphertext of a chunk goes into the
 * next key, so it is saved before the chunk changes when decrypting and afterwards when
 * encrypting. ScrambleInOnePiece bypasses the chunks and uses one digest for all the data.
 */
#include "algorithms/crypto/aes/crypt_sha256.h"

#include <algorithm>
#include <optional>

#include "algorithms/crypto/byte_mixers.h"

namespace {

// Must fit an AesBlock, which keeps a chunk's ciphertext, and half a digest, as the two passes add
// key bytes 0 to 15 and 16 to 31.
constexpr size_t kChunkSize = 16;

// 40 bytes of data give remaining values of 40, 24 and 8, so the total length already affects the
// first chunk's key.
Sha256Digest ChunkKey(const std::optional<AesBlock>& previous, uint32_t remaining, ByteView key) {
    return Sha256({previous ? ByteView(*previous) : ByteView(), BytesOf(remaining), key});
}

// A pass has three steps. Decrypting subtracts the same terms in the opposite order.
enum class Step { LeftIntoRight, KeyIntoBoth, RightIntoLeft };
constexpr int kStepsPerPass = 3;

int StepCount(Flags<AesOption> options) {
    // The fourth step is the LeftIntoRight of the second pass. This option wins over FixedOffset.
    if (options.Has(AesOption::ShortSecondPass)) return kStepsPerPass + 1;
    return options.Has(AesOption::FixedOffset) ? kStepsPerPass : 2 * kStepsPerPass;
}

void CryptChunk(bool encrypt, ByteSpan chunk, const Sha256Digest& key, Flags<AesOption> options) {
    if (chunk.size() == 1) {
        chunk[0] = encrypt ? MixByteEnc(chunk[0], key) : MixByteDec(chunk[0], key);
        return;
    }
    // Five bytes split into 3 and 2. A step that hashes one half changes only the other, so
    // decrypting can compute the same digest again.
    const ByteSpan left = chunk.first((chunk.size() + 1) / 2);
    const ByteSpan right = chunk.subspan(left.size());
    const auto add = [encrypt](ByteSpan bytes, const Sha256Digest& terms, size_t offset) {
        for (uint8_t& byte : bytes) byte += encrypt ? terms[offset++] : -terms[offset++];
    };

    const int steps = StepCount(options);
    for (int i = 0; i < steps; ++i) {
        const int step = encrypt ? i : steps - 1 - i;
        const int keyHalf = options.Has(AesOption::FixedOffset) ? 0 : step / kStepsPerPass;
        switch (static_cast<Step>(step % kStepsPerPass)) {
            case Step::LeftIntoRight: add(right, Sha256Chain(key, left), left.size()); break;
            case Step::KeyIntoBoth: add(chunk, key, keyHalf * kChunkSize); break;
            case Step::RightIntoLeft: add(left, Sha256Chain(key, right), 0); break;
        }
    }
}

}  // namespace

void CryptSha256(CryptDirection direction, ByteSpan data, ByteView key, const AesBlock* vector,
                 Flags<AesOption> options) {
    const bool encrypt = direction == CryptDirection::Encrypt;
    std::optional<AesBlock> previous;
    if (vector) previous = *vector;

    if (options.Has(AesOption::ScrambleInOnePiece)) {
        const Sha256Digest digest = ChunkKey(previous, data.size(), key);
        return encrypt ? ScrambleTailEnc(data, digest) : ScrambleTailDec(data, digest);
    }
    while (!data.empty()) {
        const Sha256Digest chunkKey = ChunkKey(previous, data.size(), key);
        const ByteSpan chunk = data.first(std::min(data.size(), kChunkSize));
        // emplace discards the previous ciphertext, so chunkKey has to be computed before it.
        AesBlock& ciphertext = previous.emplace();
        if (!encrypt) std::ranges::copy(chunk, ciphertext.begin());
        CryptChunk(encrypt, chunk, chunkKey, options);
        if (encrypt) std::ranges::copy(chunk, ciphertext.begin());
        data = data.subspan(chunk.size());
    }
}

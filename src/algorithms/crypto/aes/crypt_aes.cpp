/*
 * Copies the source into the destination and then encrypts or decrypts it there. CryptAES first
 * refuses options that cannot go together, so nothing has changed when it fails. It then prepares
 * the key and picks one of two ciphers: BlockMode runs AES, while short data, or any data with
 * NoAes, goes to CryptSha256. The caller's AesState holds the key schedule and the vector between
 * calls, which KeepKey and StreamPiece build on.
 */
#include "algorithms/crypto/aes/crypt_aes.h"

#include <algorithm>

#include "algorithms/crypto/aes/crypt_sha256.h"
#include "algorithms/crypto/secrets.h"

namespace {

using KeyBuffer = Secret<std::array<uint8_t, kLongestAesKey>>;

// Larger counts fold back, so that a slip of the hand does not stall a macro for minutes.
uint32_t IterationCount(int32_t keyLength) {
    constexpr uint32_t kFold = 65536;
    // Negating as unsigned keeps even the lowest int32_t defined. A length of -1000 gives 1000
    // rounds and -200000 gives 65536 + 3392 = 68928, so the result stays below 131072.
    const uint32_t count = -static_cast<uint32_t>(keyLength);
    return count > kFold ? kFold + count % kFold : count;
}

// The key filled up with zeros or, if its length says so, derived.
KeyBuffer PrepareKey(AesKey key, const AesBlock* vector) {
    KeyBuffer buffer{};
    std::copy_n(key.bytes.begin(), std::min(key.bytes.size(), buffer.size()), buffer.begin());
    if (key.length >= 0) return buffer;

    // The vector replaces the first 16 bytes of the text, yet the whole text still counts, because
    // every round hashes all of key.bytes again.
    if (vector) std::ranges::copy(*vector, buffer.begin());
    for (uint32_t i = IterationCount(key.length); i > 0; --i)
        buffer = {Sha256Chain(buffer, key.bytes)};
    return buffer;
}

size_t AesKeySize(AesKey key) {
    return key.length == 16 || key.length == 24 ? key.length : kLongestAesKey;
}

// Runs blocks through AES, chained or not, and steals for a tail.
class BlockMode {
public:
    BlockMode(const AesKeySchedule& context, const AesBlock& vector, bool chained)
        : context_(context), chain_(vector), chained_(chained) {}

    const AesBlock& Chain() const { return chain_; }

    void Encrypt(ByteSpan data) {
        const auto [whole, last, tail] = Split(data);
        Run(AesEncryptCbc, whole);
        if (tail.empty()) return;
        // The tail takes the first bytes of the last block, which is encrypted again with it.
        XorBytes(tail, last);
        // Swaps only as many bytes as the tail has. With 20 bytes of data, the first 4 ciphertext
        // bytes become the tail and the mixed tail heads the block.
        std::ranges::swap_ranges(tail, last);
        AesEncryptBlock(context_, last);
    }

    void Decrypt(ByteSpan data) {
        const auto [whole, last, tail] = Split(data);
        if (!tail.empty()) {
            // The tail is undone before the chained run, which needs the last block as CBC first
            // produced it.
            AesDecryptBlock(context_, last);
            std::ranges::swap_ranges(tail, last);
            XorBytes(tail, last);
        }
        Run(AesDecryptCbc, whole);
    }

private:
    struct Parts {
        ByteSpan whole;
        std::span<uint8_t, kAesBlockSize> last;  // Of the whole blocks.
        ByteSpan tail;
    };

    // Needs at least one whole block, which UsesAes ensures. 40 bytes give a whole of 32, with
    // bytes 16 to 31 as last, and a tail of 8.
    static Parts Split(ByteSpan data) {
        const ByteSpan whole = data.first(data.size() - data.size() % kAesBlockSize);
        return {whole, whole.last<kAesBlockSize>(), data.subspan(whole.size())};
    }

    void Run(decltype(AesEncryptCbc) cbc, ByteSpan blocks) {
        if (chained_) return cbc(context_, chain_, blocks);
        for (; !blocks.empty(); blocks = blocks.subspan(kAesBlockSize)) {
            AesBlock vector = chain_;
            cbc(context_, vector, blocks.first(kAesBlockSize));
        }
    }

    const AesKeySchedule& context_;
    AesBlock chain_;
    bool chained_;
};

void RunAes(Flags<AesOption> options, bool encrypt, ByteSpan data, AesState state) {
    BlockMode mode(state.context, state.vector ? *state.vector : AesBlock{},
                   !options.Has(AesOption::NoChaining));
    encrypt ? mode.Encrypt(data) : mode.Decrypt(data);
    if (options.Has(AesOption::StreamPiece) && state.vector) *state.vector = mode.Chain();
}

bool IsPossible(Flags<AesOption> options, size_t size, const AesKeySchedule& context) {
    const bool aes = UsesAes(options, size);
    // CryptSha256 hands no vector back, and a tail rewrites the block that the chain ends with. So
    // a piece of 32 bytes passes, while 8 or 40 fail.
    if (options.Has(AesOption::StreamPiece) && (!aes || size % kAesBlockSize != 0)) return false;
    return !aes || !options.Has(AesOption::KeepKey) || context.HasKey();
}

}  // namespace

Error CryptAES(Flags<AesOption> options, ByteView source, ByteSpan destination, AesKey key,
               AesState state) {
    if (source.empty()) return Error::None;
    if (!IsPossible(options, source.size(), state.context)) return Error::BadParameters;

    // Either flag alone encrypts; both or neither decrypt.
    const bool encrypt = options.Has(AesOption::Encrypt) != options.Has(AesOption::OtherDirection);
    const auto digestCiphertext = [&] {
        if (!options.Has(AesOption::DigestCiphertext)) return;
        Sha256Init(*state.digest);
        Sha256Update(*state.digest, destination);
    };
    const bool aes = UsesAes(options, source.size());
    if (aes && !options.Has(AesOption::KeepKey)) {
        // With a negative length the vector is part of the key, so a later StreamPiece without
        // KeepKey derives its key from the updated vector.
        AesSetKey(state.context, ByteView(PrepareKey(key, state.vector)).first(AesKeySize(key)));
    }

    if (source.data() != destination.data())
        std::memmove(destination.data(), source.data(), source.size());
    // The digest is taken from destination, which holds ciphertext only before decrypting or after
    // encrypting.
    if (!encrypt) digestCiphertext();
    if (aes) {
        RunAes(options, encrypt, destination, state);
    } else {
        const KeyBuffer derived = PrepareKey(key, state.vector);
        CryptSha256(encrypt ? CryptDirection::Encrypt : CryptDirection::Decrypt, destination,
                    key.length < 0 ? ByteView(derived) : key.bytes, state.vector, options);
    }
    if (encrypt) digestCiphertext();
    return Error::None;
}

#include "algorithms/crypto/key_derivation.h"

#include <algorithm>
#include <vector>

#include "algorithms/crypto/block_cipher.h"
#include "algorithms/crypto/cipher_constants.h"
#include "algorithms/crypto/digest/sha2.h"
#include "algorithms/crypto/scrambler.h"
#include "algorithms/crypto/secrets.h"

namespace {

constexpr int32_t kDefaultIterations = 100000;

// The password of the cipher step: a prefix that changes with each iteration, then the real one.
class CipherStep {
public:
    explicit CipherStep(std::string_view password)
        : password_(sizeof kDerivationPrefixBits + password.size()) {
        std::ranges::copy(password, password_.begin() + sizeof kDerivationPrefixBits);
    }
    ~CipherStep() { WipeBytes(password_); }

    void Run(DerivedKey& state, uint32_t iteration, Flags<Derivation> flags) {
        StoreUnaligned(password_.data(), std::array{iteration | kDerivationPrefixBits[0],
                                                    iteration | kDerivationPrefixBits[1]});
        Flags<BlockOption> options = BlockOption::Encrypt;
        options.Set(BlockOption::ExplicitMode, !flags.Has(Derivation::DefaultBlockMode));
        (void)CryptBinBlock(options, state, password_, {iteration});  // Modes 0 and 2 are valid.
        if (flags.Has(Derivation::ScramblePassword)) {
            StrCryptA(password_, iteration ^ kDerivationPasswordKey, Scramble::Unscramble);
        }
    }

private:
    std::vector<uint8_t> password_;
};

// The iteration after which the steps change, or one that never comes.
int64_t SwitchIteration(int32_t iterations, Flags<Derivation> flags) {
    const int64_t share = (flags & Derivation::SwitchPoint).Bits() >> 16;
    return share == 0 ? iterations : share * iterations / 255;
}

Flags<Derivation> WithLaterSteps(Flags<Derivation> flags) {
    const uint32_t later = (flags & Derivation::LaterSteps).Bits();
    return Flags<Derivation>::FromBits((flags.Bits() & ~0xFFu) | later >> 4);
}

void ReplaceZeroBytes(DerivedKey& key) {
    uint8_t previous = 0xFF;
    for (uint8_t& byte : key) {
        if (byte == 0) byte = previous;
        previous = byte;
    }
}

}  // namespace

std::optional<DerivedKey> MakeKeyFromPassword(std::string_view password, int32_t iterations,
                                              uint32_t salt, Flags<Derivation> flags,
                                              const KeepGoing& keepGoing) {
    constexpr int32_t kIterationsPerQuestion = 256;
    if (iterations < 1) iterations = kDefaultIterations;
    const int64_t switchIteration = SwitchIteration(iterations, flags);
    DerivedKey state = kDerivationStart;
    XorBytes(ByteSpan(state).last(sizeof salt), BytesOf(salt));

    CipherStep cipherStep(password);
    for (int32_t i = 0; i < iterations; ++i) {
        if (i % kIterationsPerQuestion == 0 && keepGoing && !keepGoing()) {
            WipeBytes(state);
            return std::nullopt;
        }
        if (flags.Has(Derivation::Hash) ||
            !flags.Any(Derivation::Cipher | Derivation::ScrambleState)) {
            state = Sha256Chain(state, AsBytes(password));
        }
        if (flags.Has(Derivation::Cipher)) cipherStep.Run(state, i, flags);
        if (flags.Has(Derivation::ScrambleState)) {
            StrCryptA(state, i ^ kDerivationStateKey, Scramble::WholeBytes | Scramble::Unscramble);
        }
        if (i == switchIteration) flags = WithLaterSteps(flags);
    }
    if (!flags.Has(Derivation::KeepZeroBytes)) ReplaceZeroBytes(state);
    return state;
}

DerivedKey MakeKeyFromPassword(std::string_view password, int32_t iterations, uint32_t salt,
                               Flags<Derivation> flags) {
    return *MakeKeyFromPassword(password, iterations, salt, flags, nullptr);
}

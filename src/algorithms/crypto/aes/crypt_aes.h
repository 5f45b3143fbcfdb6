// CryptAES: encrypts a buffer of any length without changing that length.
//
// Whole blocks go through AES in CBC mode, and a tail behind them steals ciphertext from the
// last one. Less than one block is beyond AES; CryptSha256, a cipher of our own, takes that.
#pragma once

#include "algorithms/crypto/aes/aes.h"
#include "algorithms/crypto/digest/sha2.h"
#include "base/error.h"
#include "base/flags.h"

enum class AesOption : uint32_t {
    Encrypt = 0x0001,
    StreamPiece = 0x0002,  // Whole blocks only; the vector is updated for the next piece.
    KeepKey = 0x0004,      // Uses the key that the context already holds.
    OtherDirection = 0x0010,
    NoChaining = 0x0020,  // Every block is XORed with the vector itself.
    DigestCiphertext = 0x0040,
    NoAes = 0x1000,  // CryptSha256 whatever the length. The rest choose its variants.
    ShortSecondPass = 0x2000,
    FixedOffset = 0x4000,
    ScrambleInOnePiece = 0x8000,
};
DECLARE_FLAGS(AesOption);

struct AesKey {
    ByteView bytes;  // The key itself, or a text without its NUL.
    // Positive: the key is given as bytes; 16 and 24 of them mean AES-128 and AES-192, any other
    // number AES-256. Zero: as a text. Negative: hashed so many times from a text and the vector.
    int32_t length = 0;
};

struct AesState {
    AesKeySchedule& context;
    AesBlock* vector = nullptr;     // None: zeros.
    Sha256State* digest = nullptr;  // Needed for DigestCiphertext, which starts it afresh.
};

// Source and destination have one length and may overlap. An error (BadParameters) changes nothing.
Error CryptAES(Flags<AesOption> options, ByteView source, ByteSpan destination, AesKey key,
               AesState state);

// AES reads 32 bytes of a key at most, CryptSha256 all of them.
constexpr size_t kLongestAesKey = 32;
constexpr bool UsesAes(Flags<AesOption> options, size_t dataSize) {
    return !options.Has(AesOption::NoAes) && dataSize >= kAesBlockSize;
}

// CryptSha256: our own cipher for data too short for AES, down to a single byte.
//
// The data is cut into chunks of 16 bytes. Each has its own key, hashed from the caller's key and
// the ciphertext before it, under which its two halves are added to each other's digests in turn.
#pragma once

#include "algorithms/crypto/aes/crypt_aes.h"
#include "algorithms/crypto/secrets.h"

// Of the options, ShortSecondPass, FixedOffset and ScrambleInOnePiece count here.
void CryptSha256(CryptDirection direction, ByteSpan data, ByteView key,
                 const AesBlock* vector = nullptr, Flags<AesOption> options = {});

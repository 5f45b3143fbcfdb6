// Keyed one-to-one maps for single bytes, and for runs of bytes too short for anything better.
#pragma once

#include "algorithms/crypto/digest/sha2.h"

// The key has at least one byte.
uint8_t MixByteEnc(uint8_t byte, ByteView key);
uint8_t MixByteDec(uint8_t byte, ByteView key);

// Chains the bytes forward and then backward, so that each depends on all others.
void ScrambleTailEnc(ByteSpan data, const Sha256Digest& key);
void ScrambleTailDec(ByteSpan data, const Sha256Digest& key);

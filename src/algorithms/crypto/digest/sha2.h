// SHA-224, SHA-256, SHA-384 and SHA-512 (FIPS 180-4).
//
// SHA-256 also drives every key derivation and keystream of the system. Macros may keep a
// context in their own memory, so the layouts are fixed and any content is safe. Every final
// step clears its context.
#pragma once

#include <array>
#include <initializer_list>

#include "base/bytes.h"

using Sha256Digest = std::array<uint8_t, 32>;
using Sha512Digest = std::array<uint8_t, 64>;

struct Sha256State {
    uint64_t byteCount;
    std::array<uint32_t, 8> state;
    std::array<uint8_t, 64> buffer;
};
static_assert(sizeof(Sha256State) == 104);

struct Sha512State {
    uint64_t byteCount;
    uint64_t byteCountHigh;
    std::array<uint64_t, 8> state;
    std::array<uint8_t, 128> buffer;
};
static_assert(sizeof(Sha512State) == 208);

// SHA-224 and SHA-384 are their longer siblings with another start and a shortened digest.
void Sha224Init(Sha256State& context);
void Sha256Init(Sha256State& context);
void Sha256Update(Sha256State& context, ByteView data);
Sha256Digest Sha256Final(Sha256State& context);

void Sha384Init(Sha512State& context);
void Sha512Init(Sha512State& context);
void Sha512Update(Sha512State& context, ByteView data);
Sha512Digest Sha512Final(Sha512State& context);

// The digest of the pieces, one after the other.
Sha256Digest Sha256(std::initializer_list<ByteView> pieces);

// One link of a hash chain.
inline Sha256Digest Sha256Chain(const Sha256Digest& value, ByteView data) {
    return Sha256({value, data});
}

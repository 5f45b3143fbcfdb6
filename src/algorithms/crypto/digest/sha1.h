// SHA-1 (FIPS 180-4), for macros that have to match checksums made elsewhere.
//
// Macros may keep a context in their own memory, so its layout is fixed and any content is safe.
#pragma once

#include <array>

#include "base/bytes.h"

using Sha1Digest = std::array<uint8_t, 20>;

struct Sha1State {
    std::array<uint32_t, 5> state;
    std::array<uint32_t, 2> bitCount;  // Low word first.
    std::array<uint8_t, 64> buffer;
};
static_assert(sizeof(Sha1State) == 92);

void Sha1Init(Sha1State& context);
void Sha1Update(Sha1State& context, ByteView data);
Sha1Digest Sha1Final(Sha1State& context);  // Clears the context.

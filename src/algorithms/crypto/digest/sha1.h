// SHA-1 (FIPS 180-4), for macros that have to match checksums made elsewhere.
//
// Macros may keep a context in their own memory, so its layout is fixed and any content is safe.
#pragma once

#include <array>

#include "base/bytes.h"

using Sha1Digest = std::array<uint8_t, 20>;

struct stsha1ctx {
    std::array<uint32_t, 5> state;
    std::array<uint32_t, 2> bitCount;  // Low word first.
    std::array<uint8_t, 64> buffer;
};
static_assert(sizeof(stsha1ctx) == 92);

void Sha1Init(stsha1ctx& context);
void Sha1Update(stsha1ctx& context, ByteView data);
Sha1Digest Sha1Final(stsha1ctx& context);  // Clears the context.

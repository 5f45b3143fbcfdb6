// MD5 (RFC 1321). Good for telling texts apart, no longer for security.
//
// Macros may keep a context in their own memory, so its layout is fixed and any content is safe.
#pragma once

#include <array>

#include "base/bytes.h"

using Md5Digest = std::array<uint8_t, 16>;

struct Md5State {
    std::array<uint32_t, 4> state;
    std::array<uint32_t, 2> compressedBytes;  // Low word first; without the waiting ones.
    uint32_t waitingBytes;
    std::array<uint8_t, 64> buffer;
};
static_assert(sizeof(Md5State) == 92);

void Md5Init(Md5State& context);
void Md5Update(Md5State& context, ByteView data);
Md5Digest Md5Final(Md5State& context);

Md5Digest Md5(ByteView message);

// The digests as macros compute them: whole, or in pieces over several calls.
//
// The first piece goes with KeepOpen, those in the middle with both flags, the last with Continue.
#pragma once

#include <optional>
#include <vector>

#include "algorithms/crypto/digest/md5.h"
#include "algorithms/crypto/digest/sha1.h"
#include "algorithms/crypto/digest/sha2.h"
#include "base/flags.h"

enum class DigestStep : uint32_t { KeepOpen = 0x1, Continue = 0x2 };
DECLARE_FLAGS(DigestStep);

// Empty while the message is kept open.
using DigestBytes = std::vector<uint8_t>;

DigestBytes CalcMd5(Md5State& context, ByteView data, Flags<DigestStep> steps);
DigestBytes CalcSha1(Sha1State& context, ByteView data, Flags<DigestStep> steps);
DigestBytes CalcSha256(Sha256State& context, ByteView data, Flags<DigestStep> steps);

// The context of CalcSHA, which remembers which member of the SHA-2 family it began.
struct Sha2State {
    int32_t digestSize;
    union {
        Sha512State wide;
        Sha256State narrow;
    };
};
static_assert(sizeof(Sha2State) == 216);

// A size code is the digest's size in bytes or bits, or the number in the algorithm's name.
// These three are CalcSha1's business.
constexpr bool IsSha1SizeCode(int sizeCode) {
    return sizeCode == 1 || sizeCode == 20 || sizeCode == 160;
}

// Nothing for an unknown size code. A message that is continued keeps the size it began with.
std::optional<DigestBytes> CalcSHA(Sha2State& context, int sizeCode, ByteView data,
                                   Flags<DigestStep> steps);

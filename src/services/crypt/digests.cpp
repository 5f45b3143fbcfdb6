// CalcMd5, CalcSha1, CalcSha256 and CalcSHA.

#include <algorithm>

#include "algorithms/crypto/digest/calc_digest.h"
#include "interp/dispatch.h"
#include "services/builtins.h"
#include "services/crypt/caller_state.h"

namespace {

// These states outlive a call, so a digest can be fed in several steps. CalcSha1 and CalcSHA with
// a SHA-1 size code share g_Sha1Context.
Md5State g_Md5Context;
Sha1State g_Sha1Context;
Sha2State g_ShaContext;

// All four begin with (data, length, output) and end with [flags, context].
template <typename Context>
Error AddToDigest(Invocation& invocation, int flagsParameter, Context& ownContext, auto calc) {
    // The context always follows the flags: CalcSHA passes 4, as its size code comes first, so its
    // context is parameter 5.
    const auto steps = invocation.Options<DigestStep>(flagsParameter);
    if (invocation.Int64(1) < 0) return Error::BadParameters;
    const auto data = invocation.ReadableBytes(0, invocation.Int64(1));
    CallerState context(invocation, flagsParameter + 1, ownContext);
    // With KeepOpen an output address of 0 passes this test. A call that closes the digest must
    // have somewhere to put it.
    const bool lacksOutput = !steps.Has(DigestStep::KeepOpen) && !invocation.Address(2);
    if (!data || !context || lacksOutput) return Error::BadAddress;

    const std::optional<DigestBytes> digest = calc(*context, *data, steps);
    if (!digest) return Error::BadParameters;
    // The room needed is known only once calc has returned. Store comes after this check, so it is
    // not reached if the output cannot be written.
    const auto output = invocation.WritableBytes(2, digest->size());
    if (!output) return Error::BadAddress;
    context.Store();
    std::ranges::copy(*digest, output->begin());
    return Error::None;
}

// CalcMd5 data, length, output [, flags, context]
Error CalcMd5(Invocation& invocation) {
    // The :: picks the algorithm. The plain name would mean this built-in itself.
    return AddToDigest(invocation, 3, g_Md5Context, ::CalcMd5);
}

// CalcSha1 data, length, output [, flags, context]
Error CalcSha1(Invocation& invocation) {
    return AddToDigest(invocation, 3, g_Sha1Context, ::CalcSha1);
}

// CalcSha256 data, length, output [, flags, context]
Error CalcSha256(Invocation& invocation) {
    return AddToDigest(invocation, 3, g_Sha256Context, ::CalcSha256);
}

// CalcSHA data, length, output [, size code, flags, context]
Error CalcSHA(Invocation& invocation) {
    const int sizeCode = invocation.Int(3);
    if (IsSha1SizeCode(sizeCode)) return AddToDigest(invocation, 4, g_Sha1Context, ::CalcSha1);
    return AddToDigest(invocation, 4, g_ShaContext,
                       [=](Sha2State& context, ByteView data, Flags<DigestStep> steps) {
                           // AddToDigest calls calc with three arguments, so the size code has to
                           // be captured.
                           return ::CalcSHA(context, sizeCode, data, steps);
                       });
}

constexpr Builtin kDigestBuiltins[] = {
    {Command::CalcMd5, CalcMd5},
    {Command::CalcSHA, CalcSHA},
    {Command::CalcSha1, CalcSha1},
    {Command::CalcSha256, CalcSha256},
};

}  // namespace

void RegisterDigestBuiltins() { RegisterBuiltins(kDigestBuiltins); }

/*
 * Digests data that may arrive over several calls, with the state kept in the caller's context. A
 * call without Continue starts the context, each piece is added to it, and a call without KeepOpen
 * finishes and returns the digest. So "ab" with KeepOpen, then "c" with Continue, gives the digest
 * of "abc". CalcSHA also stores the digest size in its context, which selects the state for later
 * pieces.
 */
#include "algorithms/crypto/digest/calc_digest.h"

namespace {

constexpr int kSha224Size = 28, kSha256Size = 32, kSha384Size = 48, kSha512Size = 64;

template <auto Update, auto Final>
DigestBytes AddPiece(auto& context, ByteView data, Flags<DigestStep> steps) {
    Update(context, data);
    if (steps.Has(DigestStep::KeepOpen)) return {};
    const auto digest = Final(context);
    return {digest.begin(), digest.end()};
}

bool ShaBegin(int sizeCode, Sha2State& context) {
    // Sizes may be given in bytes or bits, so 48 and 384 both mean SHA-384. A code that fits
    // nothing, such as 20, fails before the context is touched.
    const auto asksFor = [&](int size) { return sizeCode == size || sizeCode == 8 * size; };
    if (asksFor(kSha256Size) || sizeCode == 0 || sizeCode == 2) {
        context.digestSize = kSha256Size;
        Sha256Init(context.narrow);
    } else if (asksFor(kSha224Size)) {
        context.digestSize = kSha224Size;
        Sha224Init(context.narrow);
    } else if (asksFor(kSha384Size)) {
        context.digestSize = kSha384Size;
        Sha384Init(context.wide);
    } else if (asksFor(kSha512Size)) {
        context.digestSize = kSha512Size;
        Sha512Init(context.wide);
    } else {
        return false;
    }
    return true;
}

}  // namespace

DigestBytes CalcMd5(Md5State& context, ByteView data, Flags<DigestStep> steps) {
    if (!steps.Has(DigestStep::Continue)) Md5Init(context);
    return AddPiece<Md5Update, Md5Final>(context, data, steps);
}

DigestBytes CalcSha1(Sha1State& context, ByteView data, Flags<DigestStep> steps) {
    if (!steps.Has(DigestStep::Continue)) Sha1Init(context);
    return AddPiece<Sha1Update, Sha1Final>(context, data, steps);
}

DigestBytes CalcSha256(Sha256State& context, ByteView data, Flags<DigestStep> steps) {
    if (!steps.Has(DigestStep::Continue)) Sha256Init(context);
    return AddPiece<Sha256Update, Sha256Final>(context, data, steps);
}

std::optional<DigestBytes> CalcSHA(Sha2State& context, int sizeCode, ByteView data,
                                   Flags<DigestStep> steps) {
    // With Continue the size code is ignored, since the stored size decides.
    if (!steps.Has(DigestStep::Continue) && !ShaBegin(sizeCode, context)) return std::nullopt;

    DigestBytes digest;
    const int size = context.digestSize;
    if (size == kSha224Size || size == kSha256Size) {
        digest = AddPiece<Sha256Update, Sha256Final>(context.narrow, data, steps);
    } else if (size == kSha384Size || size == kSha512Size) {
        digest = AddPiece<Sha512Update, Sha512Final>(context.wide, data, steps);
    }
    // SHA-224 and SHA-384 are finished by the functions of their longer relatives and cut to size
    // here. The empty result of KeepOpen must be left alone, as resize would fill it with zeros.
    if (!digest.empty()) digest.resize(size);
    return digest;
}

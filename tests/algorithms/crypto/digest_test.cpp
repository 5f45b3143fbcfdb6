/*
 * Brings the digest functions into one form, Calc, so that a table of algorithms can go through
 * the same checks. Each Calc owns its context, which carries a message from one call to the next.
 * KeepOpen leaves a digest unfinished, and Continue goes on from the context instead of starting
 * anew.
 */
#include <functional>

#include "algorithms/crypto/digest/calc_digest.h"
#include "test_data.h"

namespace {

using Calc = std::function<DigestBytes(ByteView, Flags<DigestStep>)>;

template <typename Context>
Calc WithContext(DigestBytes (*calc)(Context&, ByteView, Flags<DigestStep>), uint8_t filler = 0) {
    Context context;
    // The context is filled, not set up, so a call without Continue has to initialize it.
    std::memset(&context, filler, sizeof context);
    return
        [=](ByteView data, Flags<DigestStep> steps) mutable { return calc(context, data, steps); };
}

Calc Sha(int sizeCode) {
    // The lambda is mutable because its context changes with each call. std::function allows such
    // calls even through the constant table.
    return [sizeCode, context = Sha2State{}](ByteView data, Flags<DigestStep> steps) mutable {
        // Sizes are understood in bits or bytes: 48 gives the 48 bytes of SHA-384. value() throws
        // for a size that is refused.
        return CalcSHA(context, sizeCode, data, steps).value();
    };
}

struct Algorithm {
    Calc calc;
    const char* ofAbc;         // From RFC 1321 and FIPS 180.
    const char* ofAllLengths;  // The start of the SHA-256 of 300 digests, from Python's hashlib.
};

const Algorithm kAlgorithms[] = {
    {WithContext(CalcMd5), "900150983cd24fb0d6963f7d28e17f72", "3d6af8f566c0ee0e"},
    {WithContext(CalcSha1), "a9993e364706816aba3e25717850c26c9cd0d89d", "9a97f087fd8f3c8d"},
    {WithContext(CalcSha256), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     "fa70b867db0a30ac"},
    {Sha(224), "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7", "ab472b8623b3705e"},
    {Sha(48),
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
     "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7",
     "c8159c301431e7f9"},
    {Sha(512),
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
     "819b3b03d6b84cc7"},
};

}  // namespace

TEST(Digests, GiveThePublishedValuesForEveryLengthInThreePieces) {
    WithAndWithoutInstructions([] {
        for (const auto& [calc, ofAbc, ofAllLengths] : kAlgorithms) {
            // Without Continue the call starts afresh, whatever an earlier round has left in the
            // context.
            EXPECT_EQ(Hex(calc(AsBytes("abc"), {})), ofAbc);

            std::string digests;
            for (size_t length = 0; length < 300; ++length) {
                const std::string message = Counting(length);
                const ByteView bytes = AsBytes(message);
                // Length 299 is split into 74, 74 and 151 bytes. Below 4 the first two pieces are
                // empty.
                const size_t piece = length / 4;
                EXPECT_TRUE(calc(bytes.first(piece), DigestStep::KeepOpen).empty());
                calc(bytes.subspan(piece, piece), DigestStep::KeepOpen | DigestStep::Continue);
                digests += AsText(calc(bytes.subspan(2 * piece), DigestStep::Continue));
            }
            EXPECT_EQ(Hex(Sha256({AsBytes(digests)})).substr(0, 16), ofAllLengths);
        }
    });
}

TEST(Digests, StayWithinAContextFullOfGarbage) {
    // The value of a digest continued from garbage means nothing, so just its size is checked.
    EXPECT_EQ(WithContext(CalcMd5, 0xFF)(kSecret, DigestStep::Continue).size(), 16u);
    EXPECT_EQ(WithContext(CalcSha1, 0xFF)(kSecret, DigestStep::Continue).size(), 20u);
    EXPECT_EQ(WithContext(CalcSha256, 0xFF)(kSecret, DigestStep::Continue).size(), 32u);
    // An impossible size in the context gives an empty digest, while an unknown size code gives no
    // value at all.
    Sha2State context = {.digestSize = 1000};
    EXPECT_EQ(CalcSHA(context, 256, kSecret, DigestStep::Continue), DigestBytes());
    EXPECT_EQ(CalcSHA(context, 100, kSecret, {}), std::nullopt);
}

// Prints the processor time that the digests and AES take for a gigabyte, one line each.

#include <cstdio>
#include <vector>

#include "algorithms/crypto/aes/aes.h"
#include "algorithms/crypto/digest/md5.h"
#include "algorithms/crypto/digest/sha2.h"
#include "platform/win32.h"

namespace {

constexpr size_t kPieceSize = 16384;

double UserSeconds() {
    FILETIME unused, user;
    GetProcessTimes(GetCurrentProcess(), &unused, &unused, &unused, &user);
    return LoadUnaligned<uint64_t>(&user) * 1e-7;
}

// As `openssl speed` does it: the same piece again and again, for a second of processor time.
void Measure(const char* name, auto work) {
    std::vector<uint8_t> piece(kPieceSize);
    const double start = UserSeconds();
    double bytes = 0;
    while (UserSeconds() - start < 1) {
        for (int i = 0; i < 1000; ++i, bytes += kPieceSize) work(piece);
    }
    std::printf("%s %f\n", name, (UserSeconds() - start) * 1e9 / bytes);
}

}  // namespace

int main() {
    AesKeySchedule aes;
    AesSetKey(aes, Sha256({}));
    AesBlock chain{};
    Measure("md5", [](ByteSpan piece) { Md5(piece); });
    Measure("sha256", [](ByteSpan piece) { Sha256({piece}); });
    Measure("encrypt", [&](ByteSpan piece) { AesEncryptCbc(aes, chain, piece); });
    Measure("decrypt", [&](ByteSpan piece) { AesDecryptCbc(aes, chain, piece); });
}

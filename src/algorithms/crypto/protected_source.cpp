#include "algorithms/crypto/protected_source.h"

#include <random>

#include "algorithms/crypto/cipher_constants.h"
#include "algorithms/crypto/scrambler.h"

namespace {

constexpr std::string_view kHeaderStart = "!IPC1";
constexpr size_t kModeOffset = 4;
constexpr size_t kHeaderSize = 16;
constexpr int kPrintableCount = '~' - ' ' + 1;

uint32_t KeyFromHeader(std::string_view stored) {
    uint32_t key = kSourceKeyStart;
    uint32_t multiplier = kSourceKeyFirstMultiplier;
    for (const uint8_t c : AsBytes(stored.substr(kModeOffset, kHeaderSize - kModeOffset))) {
        key += c * multiplier;
        multiplier += kSourceKeyMultiplierStep;
    }
    return key;
}

}  // namespace

std::string ProtectSource(std::string_view text, uint32_t seed) {
    std::string stored(kHeaderStart);
    std::minstd_rand random(seed);
    while (stored.size() < kHeaderSize)
        stored += static_cast<char>(' ' + random() % kPrintableCount);
    stored += text;
    StrCryptA(AsWritableBytes(stored).subspan(kHeaderSize), KeyFromHeader(stored), {});
    return stored;
}

std::optional<std::string> OpenProtectedSource(std::string_view stored) {
    if (!IsProtectedSource(stored) || stored.size() < kHeaderSize) return std::nullopt;
    std::string text(stored.substr(kHeaderSize));
    const auto mode = Flags<Scramble>::FromBits(stored[kModeOffset] - '0');
    StrCryptA(AsWritableBytes(text), KeyFromHeader(stored), mode);
    return text;
}

std::string_view WithoutProtectedFileEnd(std::string_view file) {
    if (IsProtectedSource(file) && file.ends_with('\0')) file.remove_suffix(1);
    return file;
}

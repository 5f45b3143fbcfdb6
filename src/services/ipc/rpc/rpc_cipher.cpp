#include "services/ipc/rpc/rpc_cipher.h"

#include <algorithm>
#include <ctime>

#include "algorithms/crypto/aes/crypt_aes.h"
#include "platform/system/elapsed_time.h"

namespace {

// Peers must agree on these two.
constexpr int32_t kKeyIterations = 100;
constexpr uint32_t kKeySalt = 0x43505251;

constexpr size_t kStampSize = sizeof(uint32_t);
constexpr size_t kLeastPadding = 13;  // With the stamp.

// A word travels as five characters of seven bits, the lowest first. The bit that keeps a character
// from being a NUL or a control code displaces the seventh into the top bit.
constexpr size_t kCharactersPerWord = 5;
constexpr int kBitsPerCharacter = 7;
constexpr uint32_t kLowBits = 0x3F;
constexpr uint32_t kMarkBit = 0x40;

RpcBytes Pack(ByteView bytes) {
    RpcBytes text;
    for (size_t at = 0; at < bytes.size(); at += sizeof(uint32_t)) {
        auto word = LoadUnaligned<uint32_t>(&bytes[at]);
        for (size_t i = 0; i < kCharactersPerWord; ++i, word >>= kBitsPerCharacter) {
            text.push_back(kMarkBit | (word & kLowBits) | (word & kMarkBit) << 1);
        }
    }
    return text;
}

RpcBytes Unpack(ByteView text) {
    RpcBytes bytes(text.size() / kCharactersPerWord * sizeof(uint32_t));
    for (size_t at = 0; !text.empty(); at += sizeof(uint32_t)) {
        uint32_t word = 0;
        for (size_t i = 0; i < kCharactersPerWord; ++i) {
            word |= ((text[i] & kLowBits) | (text[i] >> 1 & kMarkBit)) << i * kBitsPerCharacter;
        }
        StoreUnaligned(&bytes[at], word);
        text = text.subspan(kCharactersPerWord);
    }
    return bytes;
}

uint32_t TimeStamp() {
    return static_cast<uint32_t>(GetTickCount() + ReadPerformanceCounter() + std::time(nullptr));
}

}  // namespace

std::optional<RpcKey> MakeRpcKey(std::string_view password) {
    if (password.empty()) return {};
    return RpcKey{MakeKeyFromPassword(password, kKeyIterations, kKeySalt)};
}

void RpcCipher::SealText(RpcBytes& text) {
    const size_t blocks = (text.size() + kLeastPadding + kAesBlockSize - 1) / kAesBlockSize;
    text.resize(blocks * kAesBlockSize);
    StoreUnaligned(&text[text.size() - kStampSize], TimeStamp());
    Crypt(CryptDirection::Encrypt, text);
    vector_ = LoadUnaligned<AesBlock>(text.data());
    text = Pack(text);
}

bool RpcCipher::OpenText(RpcBytes& text) {
    constexpr size_t kCharactersPerBlock = kAesBlockSize / sizeof(uint32_t) * kCharactersPerWord;
    if (text.empty() || text.size() % kCharactersPerBlock != 0) return false;
    text = Unpack(text);
    const auto firstBlock = LoadUnaligned<AesBlock>(text.data());
    Crypt(CryptDirection::Decrypt, text);
    vector_ = firstBlock;

    const auto isZero = [](uint8_t byte) { return byte == 0; };
    const auto end = std::find_if_not(text.rbegin() + kStampSize, text.rend(), isZero).base();
    if (end == text.begin() || static_cast<size_t>(text.end() - end) < kLeastPadding) return false;
    text.erase(std::ranges::find(text, 0), text.end());
    return true;
}

void RpcCipher::Crypt(CryptDirection direction, ByteSpan data) const {
    Flags<AesOption> options;
    options.Set(AesOption::OtherDirection, direction == CryptDirection::Encrypt);
    Secret<AesKeySchedule> context{};
    AesBlock vector = vector_;
    const AesKey key{key_, static_cast<int32_t>(key_.size())};
    (void)CryptAES(options, data, data, key, {context, &vector});  // Only other options can fail.
}

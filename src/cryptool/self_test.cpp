#include "cryptool/self_test.h"

#include <cstdio>
#include <string>

#include "algorithms/crypto/aes/crypt_sha256.h"
#include "algorithms/crypto/block_cipher.h"

namespace {

// Test data, not secrets.
constexpr std::string_view kText = "Dies ist ein geheimer Text!";
constexpr std::string_view kPassword = "tulpenzo";
constexpr std::string_view kKey = "96158204";

// The text under the password, with the block numbers 0 and 1.
constexpr char kStoredCiphertexts[2][kText.size() + 1] = {
    "\xFD\x70\xF8\x81\x9E\x1B\x02\x79\x3F\x97\x69\x47\x7C\x55"
    "\xC1\x7F\x2D\x73\x25\x24\x12\xFB\x29\x12\xD2\xD7\xB0",
    "\x2C\x98\x3A\xD2\x3C\xD6\xD7\x3D\x62\x1F\x66\x50\xEB\x65"
    "\x2E\x30\x53\x30\x89\x5D\x7F\x09\xDB\x08\x4F\xA7\x2A",
};

void CryptText(Flags<BlockOption> options, std::string& text, int64_t blockNumber) {
    // The default mode cannot fail.
    (void)CryptBinBlock(options, AsWritableBytes(text), AsBytes(kPassword),
                        {static_cast<uint64_t>(blockNumber)});
}

void ShowBlockCipher(int32_t blockNumber) {
    std::printf("Test of CryptBinBlock\n");
    std::string text(kText);
    std::printf("Plain Text: \"%s\", BN=%d \n", text.c_str(), blockNumber);
    CryptText(BlockOption::Encrypt, text, blockNumber);
    std::printf("Encrypted Text: %s\n", text.c_str());
    CryptText({}, text, blockNumber);
    std::printf("Decrypted Text: %s\n", text.c_str());

    for (const int number : {0, 1}) {
        text.assign(kStoredCiphertexts[number], kText.size());
        std::printf("\nCypher Text BN%d: %s\n", number, text.c_str());
        CryptText({}, text, number);
        std::printf("Decrypted Text, BN=%d: %s\n", number, text.c_str());
    }
}

void ShowShortCipher() {
    std::printf("\nTest of CryptSha256\n");
    for (const size_t length : {kText.size(), size_t{15}, size_t{2}}) {
        std::string text(kText.substr(0, length));
        CryptSha256(CryptDirection::Encrypt, AsWritableBytes(text), AsBytes(kKey));
        std::printf("Encrypted Text: %s\n", text.c_str());
        CryptSha256(CryptDirection::Decrypt, AsWritableBytes(text), AsBytes(kKey));
        std::printf("Decrypted Text: %s\n", text.c_str());
    }

    uint8_t byte = 123;
    std::printf("\nByte Encryption of %d:\n", byte);
    CryptSha256(CryptDirection::Encrypt, BytesOf(byte), AsBytes(kKey));
    std::printf("Encrypted Byte: %d\n", byte);
    CryptSha256(CryptDirection::Decrypt, BytesOf(byte), AsBytes(kKey));
    std::printf("Decrypted Byte: %d\n", byte);
}

}  // namespace

void RunSelfTest(int32_t blockNumber) {
    ShowBlockCipher(blockNumber);
    ShowShortCipher();
}

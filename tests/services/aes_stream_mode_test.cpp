// CryptAES between two streams of the C runtime, which the test opens for the macro.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/files/encrypted_files.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

// The macro gets pointers as decimal numbers, so the object must live until host.Run returns.
std::string AddressOf(const void* object) {
    return std::to_string(reinterpret_cast<uintptr_t>(object));
}

class AesStreamMode : public testing::Test {
protected:
    void Encrypt(const void* key, int keyLength, const char* outputMode, Error expected) {
        std::FILE* const input = std::fopen(folder.Write("plain", "some text").c_str(), "rb");
        // The file is created first, so that mode rb can open it too and the failure comes from
        // the write.
        std::FILE* const output = std::fopen(folder.Write("coded", "").c_str(), outputMode);
        TestHost host;
        host.Run("Assert TryStr(\"CryptAES 0x41455343, " + AddressOf(input) + ", " +
                 AddressOf(output) + ", 0, " + AddressOf(key) + ", " + std::to_string(keyLength) +
                 "\") = " + std::to_string(int(expected)));
        EXPECT_TRUE(host.boxes.empty()) << host.boxes.front().text;
        std::fclose(input);
        // Closing writes out the buffer, so Decrypted can read the whole file afterwards.
        std::fclose(output);
    }

    std::string Decrypted(const AesCryptKey& key) const {
        AesCryptFile(CryptDirection::Decrypt, folder.Path("coded"), folder.Path("back"), key);
        return folder.Read("back");
    }

    const TempFolder folder;
};

}  // namespace

TEST_F(AesStreamMode, TakesAPasswordInUtf16AndReportsAFailedWrite) {
    // Length 2 counts UTF-16 units, so just the pw of the longer text is the password.
    Encrypt(u"pw and more", 2, "wb", Error::None);
    EXPECT_EQ(Decrypted(u"pw"), "some text");
    Encrypt(u"pw", 2, "rb", Error::BadParameters);
}

TEST_F(AesStreamMode, StoresTheLabelOfARawKeyInTheContainer) {
    const std::string key(32, 'k'), label(32, 'l');
    // With length -1 the address leads to 32 bytes of raw key and the 32 bytes of label behind
    // them.
    Encrypt((key + label).data(), -1, "wb", Error::None);
    EXPECT_EQ(Decrypted(LoadUnaligned<AesCryptRawKey>(key.data())), "some text");
    // The label begins at byte 7 + 89 = 96 of the file; 89 + 32 + 7 make up the 128 bytes.
    EXPECT_EQ(folder.Read("coded").substr(7, 128),
              std::string(89, '\0') + label + std::string(7, '\0'));
}

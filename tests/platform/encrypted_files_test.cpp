#include "platform/files/encrypted_files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

using namespace std::literals;
using enum FileCryptStatus;

namespace {

class EncryptedFiles : public testing::Test {
protected:
    FileCryptStatus Aes(CryptDirection direction, const char* input, const char* output,
                        const AesCryptKey& key = u"pw"sv, ByteView extension = {}) const {
        return AesCryptFile(direction, folder.Path(input), folder.Path(output), key, extension)
            .status;
    }

    FileCryptStatus Blocks(Flags<FileCrypt> flags, const char* input, const char* output) const {
        return FileCrypt7056Bit(flags, folder.Path(input), folder.Path(output), "pw", {}).status;
    }

    auto Time(const char* name) const {
        return std::filesystem::last_write_time(folder.Path(name));
    }

    const TempFolder folder;
    const std::string plain = std::string(5000, 'x');
    const std::string plainPath = folder.Write("plain", plain);
};

}  // namespace

TEST_F(EncryptedFiles, TheBlockFormatBringsBackSizeAndTime) {
    std::filesystem::last_write_time(plainPath, Time("plain") - 1000h);
    EXPECT_EQ(Blocks(FileCrypt::Encrypt, "plain", "coded"), Ok);
    EXPECT_TRUE(Time("coded") == Time("plain"));

    EXPECT_EQ(
        Blocks(FileCrypt::Encrypt | FileCrypt::HideTime | FileCrypt::Unbuffered, "plain", "coded"),
        Ok);
    EXPECT_TRUE(Time("coded") > Time("plain") + 999h);
    EXPECT_EQ(Blocks({}, "coded", "coded"), Ok);
    EXPECT_TRUE(folder.Read("coded") == plain);
    EXPECT_TRUE(Time("coded") == Time("plain"));
}

TEST_F(EncryptedFiles, OneFileUnderTwoNamesIsNeverTruncated) {
    ASSERT_TRUE(CreateHardLinkA(folder.Path("alias").c_str(), plainPath.c_str(), nullptr));
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "plain", "alias"), OutputNotOpened);
    EXPECT_EQ(Blocks(FileCrypt::Encrypt, "plain", ".\\alias"), Ok);
    EXPECT_EQ(folder.Read("plain").size(), 8192u);
    EXPECT_EQ(Blocks({}, "alias", "plain"), Ok);
    EXPECT_TRUE(folder.Read("plain") == plain);
}

TEST_F(EncryptedFiles, AesStreamsAreRandomAndAFailureLeavesNoOutput) {
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "plain", "one"), Ok);
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "plain", "two"), Ok);
    EXPECT_NE(folder.Read("one").substr(1000, 16), folder.Read("two").substr(1000, 16));
    EXPECT_EQ(Aes(CryptDirection::Decrypt, "one", "back"), Ok);
    EXPECT_TRUE(folder.Read("back") == plain);

    EXPECT_EQ(Aes(CryptDirection::Decrypt, "one", "new", u"wrong"sv), Incomplete);
    EXPECT_FALSE(folder.Has("new"));
}

TEST_F(EncryptedFiles, AFailedAesJobLeavesAnOldOutputAsItWas) {
    folder.Write("old", "kept");
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "plain", "coded"), Ok);
    EXPECT_EQ(Aes(CryptDirection::Decrypt, "coded", "old", u"wrong"sv), Incomplete);
    EXPECT_EQ(folder.Read("old"), "kept");
    EXPECT_EQ(Aes(CryptDirection::Decrypt, "coded", "old"), Ok);
    EXPECT_TRUE(folder.Read("old") == plain);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 3)
        << "no temporary file stays behind";
}

TEST_F(EncryptedFiles, AnOutputIsNotTouchedBeforeTheWorkCanBegin) {
    EXPECT_EQ(Blocks({}, "missing", "plain"), InputNotOpened);
    EXPECT_EQ(Aes(CryptDirection::Decrypt, "missing", "plain"), InputNotOpened);
    folder.Write("input", "");
    EXPECT_EQ(Blocks(Flags<FileCrypt>::FromBits(0x140001), "input", "plain"), Incomplete);
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "input", "plain", AesCryptRawKey{},
                  std::vector<uint8_t>(65536)),
              Incomplete);
    EXPECT_TRUE(folder.Read("plain") == plain);
}

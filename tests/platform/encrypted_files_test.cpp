#include "platform/files/encrypted_files.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/files/file.h"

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

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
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

    folder.Write("old", "replaced");
    EXPECT_EQ(Blocks(FileCrypt::Encrypt, "plain", "old"), Ok);
    EXPECT_EQ(Blocks({}, "old", "coded"), Ok);
    EXPECT_TRUE(folder.Read("coded") == plain);
    EXPECT_TRUE(Time("coded") == Time("plain")) << "the time of a file that was there before";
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

// A stop stands for any failure in the middle of the work, such as a full disk.
TEST_F(EncryptedFiles, AStoppedJobLeavesAnOldOutputAsItWasAndANewOneNotAtAll) {
    const KeepGoing stop = [] { return false; };
    const auto stopped = [&](bool blocks, const char* output) {
        const std::string input = folder.Path("plain"), path = folder.Path(output);
        return (blocks ? FileCrypt7056Bit(FileCrypt::Encrypt, input, path, "pw", {}, stop)
                       : AesCryptFile(CryptDirection::Encrypt, input, path, u"pw"sv, {}, stop))
            .status;
    };
    for (const bool blocks : {true, false}) {
        folder.Write("old", "kept");
        EXPECT_EQ(stopped(blocks, "old"), Incomplete) << blocks;
        EXPECT_EQ(folder.Read("old"), "kept") << blocks;
        EXPECT_EQ(stopped(blocks, "new"), Incomplete) << blocks;
        EXPECT_FALSE(folder.Has("new")) << blocks;
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"old", "plain"})) << "no temporary file is left";
}

// As a job that was killed would leave them. One is still being written by a job in progress.
TEST_F(EncryptedFiles, AResultGrowsBesideItsTargetAndTheNextJobClearsWhatAKilledOneLeft) {
    folder.Write("doc.txt", "old");
    std::set<std::string> during;
    const KeepGoing look = [&] {
        during = Names();
        return true;
    };
    EXPECT_EQ(
        FileCrypt7056Bit(FileCrypt::Encrypt, plainPath, folder.Path("doc.txt"), "pw", {}, look)
            .status,
        Ok);
    ASSERT_EQ(during.size(), 3u);
    const std::string temporary = *std::next(during.begin(), 1);
    EXPECT_TRUE(std::regex_match(temporary, std::regex(R"(doc\.txt\.~qs[0-9a-f]+\.tmp)")))
        << temporary;

    const std::set<std::string> left = {"doc.txt.~qs1f2e.tmp", "DOC.TXT.~qsA0.tmp"};
    const std::set<std::string> others = {"doc.txt.~qs.tmp", "doc.txt.~qsold.tmp",
                                          "doc.txt.~qs12.tmp.bak", "doc.txt2.~qs12.tmp",
                                          "doc.txt.~qs99.tmp"};
    for (const auto& names : {left, others}) {
        for (const std::string& name : names) folder.Write(name, "part");
    }
    File writing;
    ASSERT_TRUE(
        writing.Open(folder.Path("doc.txt.~qs99.tmp"), File::Access::Write, File::Share::DenyNone));
    EXPECT_EQ(Aes(CryptDirection::Encrypt, "plain", "doc.txt"), Ok);
    std::set<std::string> expected = others;
    expected.insert({"doc.txt", "plain"});
    EXPECT_EQ(Names(), expected);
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

// CryptFile as macros call it, with the files looked at from outside.

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

class CryptFile : public testing::Test {
protected:
    // The macro finds three paths in variables, and a raw key that begins with a zero byte.
    void RunMacro(const std::string& macro) {
        std::string start = "VectInit key, 32, 7, 1 | key[0] = 0\n";
        for (const std::string name : {"plain", "coded", "back"})
            start += name + " = \"" + folder.Path(name) + "\"\n";
        // Each call has a host of its own, so macros share the files but no variables.
        TestHost host;
        host.Run(start + macro);
        EXPECT_TRUE(host.boxes.empty()) << host.boxes.front().text;
    }

    // The order of the members counts: plainPath is initialized from folder and text, which writes
    // the input before each test.
    const TempFolder folder;
    const std::string text = "The quick brown fox";
    const std::string plainPath = folder.Write("plain", text);
};

}  // namespace

TEST_F(CryptFile, TakesKeysAndBlockNumbersInEveryForm) {
    // The record holds the block number that encryption got as 77 or as n. It is passed by
    // address, negated with mode 0x10 and plain with 0x50.
    const std::string record = "VectInit numbers, 2, 0, 9 | numbers[0] = 77 | ";
    const struct {
        std::string encrypt, decrypt;
        // The text has 19 bytes, so a size of 19 shows that nothing was added to it.
        size_t encryptedSize;
    } cases[] = {
        {R"(CryptFile 1, plain, coded, "pw")", R"(CryptFile 0, coded, back, "pw")", 324},
        {"CryptFile 0x21, plain, coded, key", "CryptFile 0x20, coded, back, &key", 298},
        {R"(CryptFile 0x211, plain, coded, "pw", 77)",
         record + R"(CryptFile 0x10, coded, back, "pw", -&numbers)", 19},
        {R"(n = 77 | CryptFile 0x211, plain, coded, "pw", n)",
         record + R"(CryptFile 0x50, coded, back, "pw", &numbers)", 19},
        {R"(CryptFile 0x31, plain, coded, "pw", -4)", R"(CryptFile 0x30, coded, back, "pw", -4)",
         4096},
    };
    for (const auto& [encrypt, decrypt, encryptedSize] : cases) {
        // Emptied so that a decryption that does nothing cannot pass with the text of the round
        // before.
        folder.Write("back", "");
        RunMacro(encrypt + '\n' + decrypt + "\nAssert !FileError = 0");
        EXPECT_EQ(folder.Read("coded").size(), encryptedSize) << encrypt;
        EXPECT_EQ(folder.Read("back"), text) << decrypt;
    }
}

TEST_F(CryptFile, StoresAnHnNumberInTheHeaderAndReadsItBack) {
    // A number of 30 digits does not fit in 64 bits. With output and key empty, the call just
    // fetches it from the header; plain is no such file, so the call fails and found keeps its
    // value.
    RunMacro(R"(
        stored = 0h123456789012345678901234567890
        CryptFile 0x21, plain, coded, key, stored
        found = 0
        CryptFile 0x20, coded, "", "", found
        Assert found = stored
        CryptFile 0x20, plain, "", "", found
        Assert !FileError = 2
        Assert found = stored
    )");
}

TEST_F(CryptFile, ReportsFailuresAndKeepsTheInput) {
    // The raw key begins with a zero byte and would look empty if it were taken as text, which the
    // try with an empty password rules out. A password of 1024 characters passes, one of 1025
    // gives error 14.
    RunMacro(R"macro(
        CryptFile 1, back, coded, "pw"
        Assert !FileError = 1
        Assert !FileError[4] = 2, "Windows did not find the file"
        CryptFile 1, plain, plain, "pw"
        Assert !FileError = 2
        CryptFile 0x21, plain, coded, key
        CryptFile 0, coded, back, ""
        Assert !FileError = 2, "the empty password must not open it"

        long = ""
        StrFillUp long, 1024, 'x'
        CryptFile 1, plain, coded, long
        Assert !FileError = 0
        long = long + "x"
        Assert TryStr("CryptFile 1, plain, coded, long") = 14
        Assert TryStr("CryptFile 1, plain, """", plain") = 38
        Assert TryStr("CryptFile 0x140011, plain, coded, plain") = 38
        Assert TryStr("CryptFile 0x11, plain, coded, plain, -300") = 22
        Assert TryStr("CryptFile 0x21, plain, coded, 16") = 22
        Assert TryStr("CryptFile 0x20, coded, """", """", long") = 8
    )macro");
    EXPECT_EQ(folder.Read("plain"), text);
    // The failed decryption named back as its output and has left no file there.
    EXPECT_FALSE(folder.Has("back"));
}

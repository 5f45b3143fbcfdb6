// Drives the real program.

#include <gtest/gtest.h>

#include "algorithms/crypto/files/conv_filename.h"
#include "platform/files/encrypted_files.h"
#include "platform/system/system_message.h"
#include "support/run_program.h"

namespace {

// The period of 251 does not divide the powers of two, so misplaced blocks show up: byte 4096 is
// 80, not 0 again.
std::string Content(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = i % 251;
    return bytes;
}

// As the built-in ConvFilename does it.
std::string EncryptedName(const std::string& name, std::string_view password = "pw") {
    return ConvFilename(NameOption::Encrypt, name, password, {});
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != text.npos;
}

// Each test gets its own fixture, with a folder that holds just a.txt when the test begins. The
// program runs in that folder, so relative names in the arguments refer to it.
class CryptZQ3 : public testing::Test {
protected:
    void SetUp() override { folder.Write("a.txt", plain); }

    // Leaves the exit code to the caller, for tests of runs that fail; Succeed is the variant that
    // insists on 0.
    ProgramResult Start(const std::string& arguments, std::string_view input = {}) const {
        return RunProgram(CRYPTOOL_PATH, arguments, folder.Path(), input);
    }

    // Returns the output of a run that must succeed.
    std::string Succeed(const std::string& arguments, std::string_view input = {}) const {
        const ProgramResult result = Start(arguments, input);
        EXPECT_EQ(result.exitCode, 0) << arguments << '\n' << result.errors;
        return result.output;
    }

    bool IsPlain(const std::string& name) const { return folder.Read(name) == plain; }

    const TempFolder folder;
    const std::string plain = Content(10000);
};

}  // namespace

// Files go both ways: the program encrypts and the built-in decrypts, then the built-in encrypts
// and the program decrypts. Each side must therefore read what the other wrote.
TEST_F(CryptZQ3, ExchangesFilesWithTheBuiltInAtEverySizeAroundABlockBorder) {
    std::string names;
    const size_t sizes[] = {0, 1, 4095, 4096, 4097, 8144, 8145, 8168, 8169, 8176, 8177, 8191, 8192};
    for (const size_t size : sizes)
        names += ' ' + folder.Write(std::to_string(size), Content(size));
    // Input and output are the same path, so the built-in replaces the file in place, as the
    // program does without -o.
    const auto builtIn = [&](Flags<FileCrypt> flags, size_t size) {
        const std::string path = folder.Path(std::to_string(size));
        FileCrypt7056Bit(flags | FileCrypt::StoreNumbers, path, path, "pw", {});
    };

    Succeed("-e -p pw" + names);
    for (const size_t size : sizes) {
        // An empty file has no content that could change, so only the others must differ after
        // encryption.
        EXPECT_TRUE(size == 0 || folder.Read(std::to_string(size)) != Content(size)) << size;
        builtIn({}, size);
        EXPECT_TRUE(folder.Read(std::to_string(size)) == Content(size)) << size;
        // Puts an encrypted file back in place for the program to decrypt below.
        builtIn(FileCrypt::Encrypt, size);
    }
    // Here the password is attached to its switch, whereas the encryption above gave it as a
    // separate argument; both forms must mean the same.
    Succeed("-d -ppw" + names);
    for (const size_t size : sizes)
        EXPECT_TRUE(folder.Read(std::to_string(size)) == Content(size)) << size;
}

TEST_F(CryptZQ3, SwitchesMeanTheFlagsAndNumbersOfTheBuiltIn) {
    // Each row gives the flag bits and block number that the switches must amount to. For example,
    // no switch gives 0x800 and -k adds 0x200, which makes 0xA00. The lowest bit is common to all
    // rows and is added at the call.
    const struct {
        const char* switches;
        int flags, number;
    } cases[] = {
        {"", 0x800, 0},         {"-k -b 77", 0xA00, 77},      {"-b-1", 0x800, -1},
        {"-k -b-2", 0xA00, -2}, {"-r -k", 0x1A40, 0},         {"-f37", 0x2D20, 0},
        {"-f256 -b-3", 0, -3},  {"-k -f4096 -fex", 0xA00, 0},
    };
    for (const auto& [switches, flags, number] : cases) {
        Succeed(std::string("-e -p * -o coded ") + switches + " -- a.txt");
        // Has to be read before the next call, which writes its own result to the same file.
        const std::string fromTool = folder.Read("coded");
        FileCrypt7056Bit(Flags<FileCrypt>::FromBits(flags | 1), folder.Path("a.txt"),
                         folder.Path("coded"), "*", BlockNumbering::FromNumber(number));
        EXPECT_TRUE(folder.Read("coded") == fromTool) << switches;
    }
}

TEST_F(CryptZQ3, RandomisedFilesDifferAndFindTheirOwnNumbers) {
    Succeed("-er -p pw -o one a.txt");
    Succeed("-er -p pw -o two a.txt");
    // Same content and password, yet the files differ within their first 16 bytes.
    EXPECT_NE(folder.Read("one").substr(0, 16), folder.Read("two").substr(0, 16));
    // No block number is given, and one run handles both files, so each must supply its own.
    Succeed("-d -p pw one two");
    EXPECT_TRUE(IsPlain("one") && IsPlain("two"));
}

TEST_F(CryptZQ3, EncryptsAndDecryptsNamesWithTheirMarks) {
    const std::string coded = EncryptedName("b.txt", "other"), marked = "x_" + coded + ".zq";
    // The names have a password of their own, "other", next to "pw" for the contents. The value of
    // a switch may follow '=' or ':'.
    const std::string switches = " -p pw -fnp=other -fep=x_ -fes:.zq ";
    folder.Write("sub.dir/b.txt", plain);
    // The output lists the new names without their folder, separated by a space. The backslash in
    // the first argument must work like a slash.
    EXPECT_EQ(Succeed("-e" + switches + "sub.dir\\b.txt a.txt"),
              marked + " x_" + EncryptedName("a.txt", "other") + ".zq");
    EXPECT_TRUE(IsPlain("sub.dir/b.txt"));

    // The marks are recognised in another case and may also be left out. With -fni the argument is
    // the plain name, and the program shows the coded one that belongs to it.
    const std::pair<std::string, std::string> waysBack[] = {
        {"\"sub.dir/X_" + coded + ".ZQ\"", "b.txt"},
        {"\"sub.dir/" + coded + '"', "b.txt"},
        {"-fni sub.dir/b.txt", marked},
    };
    for (const auto& [argument, shown] : waysBack) {
        // Emptied before each round, so that the content found afterwards can only come from this
        // decryption.
        folder.Write("sub.dir/b.txt", "");
        EXPECT_EQ(Succeed("-d" + switches + argument), shown);
        EXPECT_TRUE(IsPlain("sub.dir/b.txt")) << argument;
    }
}

TEST_F(CryptZQ3, WithoutACommandOnlyTheFirstNameIsTransformed) {
    const std::string coded = EncryptedName("a.txt");
    // The second name is ignored, and a space follows the result.
    EXPECT_EQ(Succeed("-p pw -fne a.txt b.txt"), coded + ' ');
    EXPECT_EQ(Succeed("-p pw -fn -fnp=x a.txt"), "a.txt");
    EXPECT_EQ(Succeed("-e -p pw -fnt -o checked a.txt"), "checked");
    EXPECT_TRUE(IsPlain("a.txt"));

    Succeed("-p pw -fr -fne a.txt");
    EXPECT_FALSE(folder.Has("a.txt"));
    // The characters of the coded name are not under the control of the test, so it goes in quotes
    // and after the -- that ends the switches.
    Succeed("-p pw -fr -fnd -- \"" + coded + '"');
    EXPECT_TRUE(IsPlain("a.txt"));
}

TEST_F(CryptZQ3, AsksTwiceForThePasswordToEncryptAndOnceToDecrypt) {
    // The output is compared as a whole, so it also shows that the typed password is not echoed.
    // The lines end in \r\n here and in \n below; the decryption works only if neither line end
    // becomes part of the password.
    EXPECT_EQ(Succeed("-e a.txt", "p w\r\np w\r\n"), "Enter password: \r\nRe-Enter password: \r\n");
    EXPECT_FALSE(IsPlain("a.txt"));
    EXPECT_EQ(Succeed("-d a.txt", "p w\n"), "Enter password: \r\n");
    EXPECT_TRUE(IsPlain("a.txt"));
}

TEST_F(CryptZQ3, APasswordTypedAtTheConsoleEqualsOneOnTheCommandLine) {
    Succeed("-e -p \xE4x a.txt");
    // A process can have only one console. The inherited one is given up first, so that a new one
    // can be allocated whose input belongs to this test.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const FileHandle console(CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         0, nullptr));
    // The keys are queued before the program starts and wait in the input buffer until it asks.
    // The carriage return stands for Enter. The letter arrives as a wide character and must become
    // the same byte 0xE4 that the command line passed.
    for (const wchar_t c : std::wstring_view(L"\u00E4x\r")) {
        const INPUT_RECORD key = {
            KEY_EVENT, {.KeyEvent = {.bKeyDown = TRUE, .wRepeatCount = 1, .uChar = {c}}}};
        DWORD written;
        WriteConsoleInputW(console.Get(), &key, 1, &written);
    }
    EXPECT_EQ(RunProgram(CRYPTOOL_PATH, "-d a.txt", folder.Path(), console.Get()).exitCode, 0);
    EXPECT_TRUE(IsPlain("a.txt"));

    // The console outlives the program, so echo must be on again after the password has been read.
    DWORD mode = 0;
    GetConsoleMode(console.Get(), &mode);
    EXPECT_TRUE(mode & ENABLE_ECHO_INPUT);
    FreeConsole();
}

TEST_F(CryptZQ3, ExplainsEveryMistakeAndLeavesTheFileAlone) {
    const std::string tooLong(1025, 'x');
    // Builds the expected text from the message of the system itself, since that depends on the
    // user's language. Trailing blanks and line ends are cut and exactly one line end is added.
    const auto because = [](DWORD error) {
        const std::string text = SystemMessage(error, MessageLanguage::User);
        return text.substr(0, text.find_last_not_of(" \r\n") + 1) + "\r\n";
    };
    // Rows without a third value get empty input. In the -fep row the name has 1020 characters,
    // and only the 5 of the prefix bring it to 1025. Input that ends before the second prompt
    // counts as an abort, and so does the character \3, which is Ctrl+C.
    const struct {
        std::string arguments;
        std::string message;
        std::string input;
    } cases[] = {
        {"-e -d a.txt", "only specify one of -d or -e"},
        {"-e -x a.txt", "illegal option -- x"},
        {"-e -p", "option requires an argument -- p"},
        {"-e -p pw", "No file argument specified"},
        {"-p pw -fr a.txt", "-e or -d not specified"},
        {"-e -p pw -o out a.txt a.txt", "A single output file may not"},
        {"-e -p pw -b-256 a.txt", "Block number out of range"},
        {"-e -p " + tooLong + " a.txt", "Password too long"},
        {"-e -p pw -o " + tooLong + " a.txt", "File name too long"},
        {"-e -p pw a.txt " + tooLong, "File name too long"},
        {"-e -p pw -fn -fep=12345 a.txt " + tooLong.substr(5), "File name too long"},
        {"-e -p pw missing a.txt",
         "Error opening input file missing : " + because(ERROR_FILE_NOT_FOUND)},
        {"-e -p pw *.txt", "Error opening input file *.txt : "},
        {"-e -p pw -o no\\out a.txt",
         "Error opening output file no\\out : " + because(ERROR_PATH_NOT_FOUND)},
        {"-p pw -fr -fne missing",
         "Error renaming file missing : " + because(ERROR_FILE_NOT_FOUND)},
        {"-e a.txt", "Passwords don't match", "one\ntwo\n"},
        {"-e a.txt", "user aborted", "one\n"},
        {"-d a.txt", "user aborted", "one\3\n"},
        {"-d a.txt", "password too long", tooLong + '\n'},
        {"-d a.txt", "No password supplied", "\n"},
    };
    for (const auto& [arguments, message, input] : cases) {
        const ProgramResult result = Start(arguments, input);
        EXPECT_EQ(result.exitCode, 1) << message;
        EXPECT_TRUE(Contains(result.errors, message)) << message << " is not in " << result.errors;
    }
    EXPECT_TRUE(IsPlain("a.txt"));
    // a.txt must be the only entry left, so none of the failed runs may leave an output file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(CryptZQ3, ShowsItsVersionAndAHelpWhoseExampleIsTrue) {
    // The unknown switch is reported, but the version asked for after it still appears.
    const ProgramResult version = Start("-. -v"), help = Start("-?");
    EXPECT_EQ(
        version.errors,
        "Error: Unknown option '.'\r\n\r\nCryptZQ3-x64.exe version 1.02 (2020-04-16)\r\n\r\n");
    EXPECT_EQ(help.exitCode, 0);
    // The coded name in the help is computed again here, so the example cannot drift away from
    // what the program does.
    EXPECT_TRUE(Contains(help.errors, "-p 907381 \"" + EncryptedName("test.txt", "907381") + '"'));
}

TEST_F(CryptZQ3, TheSelfTestGetsEveryTextBack) {
    const std::string output = Succeed("-t7 -x");
    // The lines are searched for one by one, so other output and their order do not matter.
    for (const char* line :
         {"BN=7 \r\n", "Decrypted Text: Dies ist ein geheimer Text!\r\n\r\nCypher",
          "BN=0: Dies ist ein geheimer Text!\r\n", "BN=1: Dies ist ein geheimer Text!\r\n",
          "Text: Dies ist ein ge\r\n", "Text: Di\r\n", "Decrypted Byte: 123\r\n"}) {
        EXPECT_TRUE(Contains(output, line)) << line;
    }
}

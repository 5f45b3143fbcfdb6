/*
 * Checks CryptFileName, which scrambles a name in place, and ConvFilename, which turns any text
 * into a valid file name and back. The latter also escapes characters with \xAC, pads the name and
 * can call code page conversions. With an empty password, the escaping can be seen by itself.
 */
#include "algorithms/crypto/files/name_cipher.h"

#include <algorithm>

#include "algorithms/crypto/files/conv_filename.h"
#include "test_data.h"

namespace {

std::string Encrypted(std::string name, NameLanes lanes = NameLanes::Regular) {
    CryptFileName(CryptDirection::Encrypt, name, "secret", lanes);
    return name;
}

std::string Conv(int flags, const std::string& text, std::string_view password = "secret") {
    // One conversion appends five characters and the other cuts five, so a call that is left out
    // or made twice shows in the text.
    const CodePageConversions marking = {[](std::string& s) { s += "(oem)"; },
                                         [](std::string& s) { s.resize(s.size() - 5); }};
    return ConvFilename(Flags<NameOption>::FromBits(flags), text, password, marking);
}

}  // namespace

TEST(CryptFileName, GivesTheFrozenNames) {
    // The literal is split because the e would otherwise be read as another hex digit of \xDF.
    const std::string name =
        "Gr\xFC\xDF"
        "e 2020?.txt";
    EXPECT_EQ(Hex(Encrypted(name)), "243dab6341c2646539285d7b533f50");
    EXPECT_EQ(Hex(Encrypted(name, NameLanes::Compact)), "23fb2848605e256e5b3f45bf467a69");
}

TEST(CryptFileName, KeepsClassesAndShufflesOnlyTheFirst256Characters) {
    const std::string encrypted = Encrypted(std::string(256, 'a') + "???" + std::string(300, '7'));
    EXPECT_TRUE(std::all_of(encrypted.begin(), encrypted.begin() + 256,
                            [](uint8_t c) { return std::isalpha(c); }));
    EXPECT_EQ(encrypted.substr(256, 3), "???");
    // Behind the first 256 characters no letter may turn up, which shows that nothing is moved
    // across that border.
    EXPECT_EQ(encrypted.find_first_of(" .abcABC", 256), encrypted.npos);
}

TEST(ConvFilename, TurnsAnyTextIntoAValidNameAndBack) {
    std::string everything;
    // Each character stands before and behind the escape character, so any sequence that could be
    // mistaken for an escape occurs. Zero is left out.
    for (int c = 1; c < 256; ++c)
        everything += {static_cast<char>(c), '\xAC', static_cast<char>(c)};
    for (const int flags : {0, 0x100, 0x8000, 0x100000}) {
        for (const std::string& text : {everything, std::string("a"), std::string()}) {
            const std::string name = Conv(flags | 1, text);
            EXPECT_EQ(name.find_first_of(" .\"*/:<>?\\|\t\r\n\x80"), name.npos);
            EXPECT_EQ(Conv(flags, name), text) << flags;
        }
    }
    EXPECT_EQ(Conv(0x80, Conv(0x41, "converted outside the cipher")),
              "converted outside the cipher");
}

TEST(ConvFilename, OnlyEscapesWithoutAPassword) {
    // Bit 0 escapes, and without it escapes are undone. A question mark becomes \xACq and \xAC is
    // doubled; 0x10 leaves the question mark alone and 0x20 the single \xAC. A sequence that is no
    // escape, such as \xACx or a lone \xAC at the end, stays as it is.
    const struct {
        int flags;
        const char *text, *expected;
    } cases[] = {
        {1, "a?\t\x80\x9F\xBE\xAC",
         "a\xACq\xAC\xE9\xAC"
         "E\xACY\xAC"
         "3\xAC\xAC"},
        {0x11, "a?", "a?"},
        {0x21, "\xAC?", "\xAC\xACq"},
        {0x20, "\xAC\xACq", "\xAC?"},
        {0, "\xAC\xC1\xAC\xE0\xACx\xAC", "\x81\xAC\xE0\xACx\xAC"},
        {0x4000, "\xACq\xAC\xE9\xACY\xAC\xAC", "\xACq\xAC\xE9\x9F\xAC"},
    };
    for (const auto& [flags, text, expected] : cases) EXPECT_EQ(Conv(flags, text, ""), expected);
}

TEST(ConvFilename, PadsByTheFrozenAmounts) {
    std::string blanks;
    // Adds one digit for each length, telling how much longer the name is than the text. The
    // first, 6, says that an empty text becomes six characters.
    for (size_t length = 0; length < 150; ++length)
        blanks += '0' + Conv(0x101, std::string(length, 'x')).size() - length;
    EXPECT_EQ(blanks,
              "655300230233300131223332011013105332210121222010130112112130110133312211113323330"
              "132013002011313111010000000110011011111111101000111110101100000000000");
}

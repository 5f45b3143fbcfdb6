/*
 * Checks StrCryptA, which scrambles bytes in place under a number and flags, and the protected
 * form of source texts that ProtectSource makes and OpenProtectedSource opens. Scrambled works on
 * a copy, so that input and result can be compared.
 */
#include "algorithms/crypto/scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "algorithms/crypto/protected_source.h"
#include "test_data.h"

using namespace std::literals;

namespace {

std::string EveryByte() {
    std::string text(256, '\0');
    std::iota(text.begin(), text.end(), '\0');
    return text;
}

std::string Scrambled(std::string text, uint32_t key, int flags) {
    StrCryptA(AsWritableBytes(text), key, Flags<Scramble>::FromBits(flags));
    return text;
}

}  // namespace

TEST(StrCryptA, EveryCombinationOfFlagsHasItsInverse) {
    for (int flags = 0; flags < 0x100; ++flags) {
        // With flag 2 the scrambling undoes itself. Otherwise bit 0 gives the direction, so 4 is
        // undone by 5 and 5 by 4.
        const int inverse = flags & 2 ? flags : flags ^ 1;
        for (const std::string& text : {""s, "x"s, EveryByte()}) {
            EXPECT_EQ(Scrambled(Scrambled(text, 0xDEADBEEF, flags), 0xDEADBEEF, inverse), text)
                << flags;
        }
    }
}

TEST(StrCryptA, KeepsEachByteInItsClassButMirrorsTheText) {
    const std::string text = EveryByte();
    for (const auto& [flags, firstChanged] : {std::pair{0, 0x08}, {0x10, 0x10}}) {
        std::string scrambled = Scrambled(text, 4711, flags);
        // Scrambling mirrors the text, so byte c ends up at 255 - c. Reversing brings each back to
        // its own index.
        std::ranges::reverse(scrambled);
        EXPECT_NE(scrambled, text);
        for (int c = 0; c < 256; ++c) {
            const int ascii = c & 0x7F;
            // The mask holds the bits that must survive. 0x41 keeps its top two and stays within
            // 0x40 to 0x7F, 0x30 keeps three and stays within 0x20 to 0x3F, and control characters
            // stay in their group of eight. Bytes below firstChanged do not change at all.
            const int kept = c < firstChanged ? 0xFF
                             : ascii < 0x20   ? 0xF8
                             : ascii < 0x40   ? 0xE0
                                              : 0xC0;
            EXPECT_EQ(scrambled[c] & kept, c & kept) << c;
        }
    }
}

TEST(StrCryptA, GivesTheFrozenResults) {
    EXPECT_EQ(Hex(Scrambled(kFox, 4711, 0)), "41666b3e546c56474e2e694f45615627445960");
    EXPECT_EQ(Hex(Scrambled(kFox, 4711, 2)), "594b6339547555695825796f61445a3d544645");
    EXPECT_EQ(Hex(Scrambled(kFox, 4711, 3)), "694642235f555a4151304a6b6d4c433b526c4d");
    EXPECT_EQ(Hex(Scrambled(kFox, 4711, 0x74)), "d585dddf3437f70952f49ff298efb1f0cc563d");
    EXPECT_EQ(OpenProtectedSource("!IPC1Quodra 2020#kSQDK50q}t\177N["), "MsgBox \"Hello\"");
}

TEST(ProtectedSource, OpensWhatWasProtected) {
    for (const std::string& text : {""s, "MsgBox \"Hello\"\r\n"s, "\x1F\x8B\x08\x08\0\0"s}) {
        const std::string stored = ProtectSource(text, 1);
        EXPECT_TRUE(stored.starts_with("!IPC1"));
        // Protection adds 16 characters, whatever the length of the text.
        EXPECT_EQ(stored.size(), text.size() + 16);
        EXPECT_NE(stored, ProtectSource(text, 2));
        EXPECT_EQ(OpenProtectedSource(stored), text);
        // A zero byte behind a protected text is taken off before opening.
        EXPECT_EQ(OpenProtectedSource(WithoutProtectedFileEnd(stored + '\0')), text);
    }
    EXPECT_EQ(ProtectSource("MsgBox 1", 1).find("MsgBox"), std::string::npos);
}

TEST(ProtectedSource, LeavesOtherTextsAlone) {
    // The start is right, but 14 characters are fewer than the 16 that protection adds.
    EXPECT_EQ(OpenProtectedSource("!IPC1cut short"), std::nullopt);
    EXPECT_EQ(OpenProtectedSource("an ordinary macro text"), std::nullopt);
    // A text without protection keeps its final zero; the sv suffix makes that zero part of the
    // comparison.
    EXPECT_EQ(WithoutProtectedFileEnd("plain\0"sv), "plain\0"sv);
}

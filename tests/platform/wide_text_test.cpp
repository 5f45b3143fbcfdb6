/*
 * Converts between wide text and bytes, where a unit that does not fit a byte becomes a three-byte
 * escape, and turns such escapes into RTF.
 */
#include "platform/wide_text.h"
#include "base/scoped.h"

#include <gtest/gtest.h>

TEST(WideText, EscapesOnlyWhatBytesCannotCarry) {
    // An escape holds 2 bits in its lead byte (0x1C to 0x1F) and 7 in each of two bytes from 0x80
    // up: 0x20AC is 0x41 * 128 + 0x2C, hence 1C C1 AC. A plain 0x1D before two high bytes would
    // read as an escape, so it is escaped itself.
    const struct {
        std::wstring_view wide;
        std::string_view escaped;
        bool hasEscape;
    } cases[] = {
        {L"", "", false},
        {L"A\x80\xFF", "A\x80\xFF", false},
        {L"A\x20AC", "A\x1C\xC1\xAC", true},
        {L"\x100\xFFFF", "\x1C\x82\x80\x1F\xFF\xFF", true},
        {L"\x1Cz\xC4", "\x1Cz\xC4", false},
        {L"\x1C\xC4", "\x1C\xC4", false},
        {L"\x1D\xC4\xE9", "\x1C\x80\x9D\xC4\xE9", true},
    };
    for (const auto& [wide, escaped, hasEscape] : cases) {
        // WideToEscaped switches the mode on when it writes an escape, so each case has to start
        // with it off.
        const ScopedValue mode(g_Utf8Mode, false);
        EXPECT_EQ(EscapedToWide(escaped), wide);
        EXPECT_EQ(HasWideEscape(escaped), hasEscape);
        EXPECT_FALSE(g_Utf8Mode);
        EXPECT_EQ(WideToEscaped(wide), escaped);
        EXPECT_EQ(g_Utf8Mode, hasEscape);
    }
}

TEST(WideText, EveryUnitComesBack) {
    const ScopedValue mode(g_Utf8Mode);
    std::wstring all;
    for (int unit = 1; unit <= 0xFFFF; ++unit) all += unit;
    EXPECT_TRUE(EscapedToWide(WideToEscaped(all)) == all);
}

TEST(WideText, BecomesRtf) {
    EXPECT_EQ(EscapedToRtf("A\x1C\xC1\xAC\x1F\xFF\xFF\xE4\x1C"), "A\\u8364?\\u65535?\xE4\x1C");
    EXPECT_EQ(CleanUpRtfEscapes(R"({\'e4\'1c\'c1\'ACx})"), R"({\'e4\u8364?x})");
    // Not converted: no lead byte, a space in between, a digit too few, and a digit that is not
    // hexadecimal.
    for (const auto untouched :
         {R"(\'e4\'c1\'ac)", R"(\'1c\'c1 \'ac)", R"(\'1c\'c1\'a)", R"(\'1c\'c1\'az)"}) {
        EXPECT_EQ(CleanUpRtfEscapes(untouched), untouched);
    }
}

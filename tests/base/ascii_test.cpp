/*
 * Checks comparisons that ignore the case of ASCII letters.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

TEST(Ascii, ComparisonsFoldLettersOnly) {
    EXPECT_TRUE(EqualsNoCase("EndLoop", "ENDloop"));
    // These two differ only in bit 0x20, just as the cases of a letter do.
    EXPECT_FALSE(EqualsNoCase("[", "{"));
    EXPECT_FALSE(EqualsNoCase("\xC4", "\xE4"));
    EXPECT_FALSE(StartsWithNoCase("End", "EndIf"));
    EXPECT_TRUE(EndsWithNoCase("Run.MAC", ".mac"));
    EXPECT_FALSE(EndsWithNoCase("mac", ".mac"));
}

/*
 * Checks the sign of a comparison without letter case, including letters above 0x7F and a length
 * limit.
 */
#include "platform/text_case.h"

#include <gtest/gtest.h>

TEST(CompareNoCase, OrdersByLowerCase) {
    EXPECT_EQ(CompareNoCase("ab", "ABC", 5), -1);
    EXPECT_EQ(CompareNoCase("ABC", "ab", 2), 0);
    EXPECT_EQ(CompareNoCase("A\xC4", "a\xE4"), 0);
    // '_' (0x5F) lies between 'Z' (0x5A) and 'z' (0x7A), so 1 proves that lower case is compared.
    EXPECT_EQ(CompareNoCase("Z", "_"), 1);
    EXPECT_EQ(CompareNoCase("\xC4", "z"), 1);
}

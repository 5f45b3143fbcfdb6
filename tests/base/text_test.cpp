#include "base/text.h"

#include <gtest/gtest.h>

#include "base/name_hash.h"

namespace {

TEST(Text, StaysInsideItsBuffer) {
    char buffer[5];
    EXPECT_EQ(CopyStrSafe(buffer, "0123456789"), 4U);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(CopyStrSafe(buffer, buffer + 2), 2U);
    EXPECT_STREQ(buffer, "23");
    EXPECT_EQ(CopyStrSafe({}, "x"), 0U);
    EXPECT_EQ(StrLenLimit(buffer, 1), 1U);
    EXPECT_EQ(StrLenLimit(nullptr, 3), 0U);
}

TEST(Names, FoldCaseByOneBit) {
    EXPECT_EQ(HashNameNoCase("Ab1"), HashNameNoCase("aB1"));
    EXPECT_NE(HashNameNoCase("Ab1"), HashNameNoCase("bA1"));
    EXPECT_TRUE(MatchNameNoCase("Loop\xC4", "LOOP\xE4"));
    EXPECT_TRUE(MatchNameNoCase("[", "{"));
    EXPECT_FALSE(MatchNameNoCase("@", "`"));
    EXPECT_FALSE(MatchNameNoCase("LoopX", "Loop"));
}

}  // namespace

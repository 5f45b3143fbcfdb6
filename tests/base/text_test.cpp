/*
 * Checks the copying and measuring of bounded strings, and the hashing and matching of names
 * without regard to case.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "base/name_hash.h"

namespace {

TEST(Text, StaysInsideItsBuffer) {
    char buffer[5];
    EXPECT_EQ(CopyStrSafe(buffer, "0123456789"), 4U);
    EXPECT_STREQ(buffer, "0123");
    // Source and destination overlap here: the tail of the buffer moves to its own front.
    EXPECT_EQ(CopyStrSafe(buffer, buffer + 2), 2U);
    EXPECT_STREQ(buffer, "23");
    EXPECT_EQ(CopyStrSafe({}, "x"), 0U);
    EXPECT_EQ(StrLenLimit(buffer, 1), 1U);
    EXPECT_EQ(StrLenLimit(nullptr, 3), 0U);
}

// The scan goes by blocks: every alignment of the start, place of the NUL and limit must agree
// with counting one character at a time.
TEST(Text, MeasuresToTheNulOrTheLimit) {
    // The furthest NUL is at 15 + 47 = 62, well inside the buffer.
    alignas(16) char buffer[96];
    for (size_t start = 0; start < 16; ++start) {
        for (size_t nul = 0; nul < 48; ++nul) {
            std::fill(std::begin(buffer), std::end(buffer), 'x');
            buffer[start + nul] = '\0';
            for (size_t max : {size_t{0}, size_t{1}, nul, nul + 1, size_t{47}}) {
                EXPECT_EQ(StrLenLimit(buffer + start, max), std::min(nul, max))
                    << start << " " << nul << " " << max;
            }
        }
    }
}

TEST(Names, FoldCaseByOneBit) {
    EXPECT_EQ(HashNameNoCase("Ab1"), HashNameNoCase("aB1"));
    EXPECT_NE(HashNameNoCase("Ab1"), HashNameNoCase("bA1"));
    EXPECT_TRUE(MatchNameNoCase("Loop\xC4", "LOOP\xE4"));
    // The bit is 0x20, and it is ignored from 0x5B '[' against 0x7B '{' too. The pair 0x40 '@' and
    // 0x60 '`' also differs by that bit alone but must stay distinct.
    EXPECT_TRUE(MatchNameNoCase("[", "{"));
    EXPECT_FALSE(MatchNameNoCase("@", "`"));
    EXPECT_FALSE(MatchNameNoCase("LoopX", "Loop"));
}

}  // namespace

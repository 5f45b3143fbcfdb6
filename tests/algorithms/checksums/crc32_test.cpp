/*
 * Checks CRC-32 values of whole texts, and that carrying on from a head's checksum gives the same
 * value at each split, empty ends included.
 */
#include "algorithms/crc32.h"

#include <gtest/gtest.h>

TEST(Crc32, GivesThePublishedValuesHoweverTheTextIsSplit) {
    EXPECT_EQ(Crc32String(""), 0u);
    EXPECT_EQ(Crc32String("123456789"), 0xCBF43926u);

    const std::string_view text = "The quick brown fox jumps over the lazy dog";
    for (size_t split = 0; split <= text.size(); ++split) {
        const uint32_t head = Crc32String(text.substr(0, split));
        EXPECT_EQ(Crc32Update(head, AsBytes(text.substr(split))), 0x414FA339u) << split;
    }
}

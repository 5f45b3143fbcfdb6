/*
 * Copies, fills and changes bytes where regions overlap, have gaps or share a word.
 */
#include "base/memory_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MemoryBlocks, RepeatCopyActsLikeAByteLoopAtEveryOverlap) {
    constexpr size_t kSource = 12;
    // Targets run from 12 bytes before the source to 12 behind it. At a distance of 1 the loop
    // repeats the letter m eleven times.
    for (size_t target = 0; target <= 2 * kSource; ++target) {
        std::string actual = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string expected = actual;
        RepeatCopy(&actual[target], &actual[kSource], 11);
        for (size_t i = 0; i < 11; ++i) expected[target + i] = expected[kSource + i];
        EXPECT_EQ(actual, expected);
    }
}

TEST(MemoryBlocks, FillsAndStrides) {
    std::string text(8, '.');
    FillPattern(&text[1], 3, AsBytes("ab"));
    EXPECT_EQ(text, ".ababab.");
    // Three blocks of two bytes, with gaps of two bytes in the source and one in the target, where
    // b and a survive.
    CopyBlocksStrided(text.data(), "12--34--56", 1, 2, 2, 3);
    EXPECT_EQ(text, "12b34a56");
}

TEST(MemoryBlocks, AtomicsTouchOnlyTheirOwnBytes) {
    uint32_t word = 0x1122FF44;
    EXPECT_EQ(MemExchange<uint8_t>(&word, 0xFF), 0x44);
    // 0xFFFF + 2 wraps to 1, and the carry must not reach the upper half, 0x1122.
    LockedMemAdd<uint16_t>(&word, 2);
    EXPECT_EQ(word, 0x11220001U);
}

}  // namespace

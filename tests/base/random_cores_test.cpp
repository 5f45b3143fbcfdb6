/*
 * Pins the exact words that the plain fill yields from seed {1, 2} and checks that two mixed runs
 * with equal seeds give different output.
 */
#include "base/arithmetic/random_cores.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Words = std::array<uint32_t, 3>;

ByteSpan BytesOf(Words& words) { return {reinterpret_cast<uint8_t*>(words.data()), sizeof words}; }

// A frozen sequence: macros rely on getting the same numbers from the same seed.
TEST(RandomCores, ThePlainSequenceContinuesAndFillsNoMoreThanAsked) {
    Words words = {};
    RandomState state = {1, 2};
    RandomFillMwc(BytesOf(words).first(4), state);
    // Seven bytes take one whole word and three bytes of the next, so the top byte of the third
    // word stays zero.
    RandomFillMwc(BytesOf(words).subspan(4, 7), state);
    EXPECT_EQ(words, (Words{0xFEDC78CE, 0xA558D428, 0x66560D76 & 0xFFFFFF}));
}

TEST(RandomCores, TheCounterMakesEqualSeedsDiffer) {
    for (const uint32_t mask : {0U, ~0U}) {
        Words runs[2];
        for (Words& words : runs) {
            RandomState state = {1, 2};
            RandomMixer mixer;
            RandomFillMixed(BytesOf(words), state, mixer, mask);
            EXPECT_EQ(state.value, 0x66560D76U);
        }
        EXPECT_NE(runs[0], runs[1]);
    }
}

}  // namespace

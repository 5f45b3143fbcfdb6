/*
 * Compares draws of 16 random bytes to check that states of their own differ from each other and
 * leave the shared sequence where it was.
 */
#include "platform/system/random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Block = std::array<uint8_t, 16>;

Block Draw(RandomMode mode, RandomState* state = nullptr) {
    Block block{};
    VectRandom(block, ElemType::UInt8, mode, {}, state);
    return block;
}

TEST(Random, OwnStatesAreSeededApartAndLeaveTheSharedOneAlone) {
    Draw(RandomMode{7});
    const Block next = Draw(RandomMode::Plain);

    // The same seed brings back the same sequence, so the last draw equals `next` only if filling
    // from `a` and `b` took nothing from it.
    Draw(RandomMode{7});
    RandomState a, b;
    EXPECT_NE(Draw(RandomMode::Plain, &a), Draw(RandomMode::Plain, &b));
    EXPECT_EQ(Draw(RandomMode::Plain), next);
}

}  // namespace

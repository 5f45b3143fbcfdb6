/*
 * Drives RandomFiller and ScalarRandom with fixed time, counter and entropy sources, so that
 * seeded state and counter readings can be compared with exact numbers. The Filler fixture passes
 * one RandomState to successive fills, which lets a later call continue the sequence an earlier
 * one began. Where exact values cannot be named, the checks look at ranges, counts and the number
 * of entropy requests instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "algorithms/random/random_filler.h"
#include "algorithms/random/scalar_random.h"

namespace {

// Has static storage so that the captureless entropy lambda can increment it. It runs on from one
// test to the next, so compare it only with an earlier reading.
int g_EntropyRequests = 0;

constexpr RandomSources kFixedSources = {
    .milliseconds = []() -> int64_t { return 67'250; },
    .performanceCounter = []() -> int64_t { return 0x3'8000'0004; },
    .entropy = []() -> uint64_t { return 0x9E3779B97F4A7C15 * ++g_EntropyRequests; },
};

// GoogleTest builds a new fixture for each test, so state starts from its default there and then
// carries over between the fills of that test.
class Filler : public testing::Test {
protected:
    template <typename T>
    std::vector<T> Fill(std::vector<T> values, ElemType type, RandomMode mode, int options = 0) {
        // The bytes alias the by-value copy, so the filler overwrites the very vector that is
        // returned, and MapOnly finds its input bits there.
        const ByteSpan bytes(reinterpret_cast<uint8_t*>(values.data()), values.size() * sizeof(T));
        filler.Fill(bytes, type, mode, Flags<RandomOption>::FromBits(options), state);
        return values;
    }

    std::vector<uint32_t> Words(size_t count, RandomMode mode, int options = 0) {
        return Fill(std::vector<uint32_t>(count), ElemType::UInt32, mode, options);
    }

    RandomFiller filler{kFixedSources};
    RandomState state;
};

TEST_F(Filler, ASeedRepeatsItsSequenceAndPlainContinuesIt) {
    for (const RandomMode seed : {RandomMode{1}, RandomMode{-17}}) {
        const auto whole = Words(4, seed);
        EXPECT_EQ(Words(2, seed), std::vector(whole.begin(), whole.begin() + 2));
        // Works only straight after the seeded call for two words: state then stands before the
        // third word of the sequence.
        EXPECT_EQ(Words(2, RandomMode::Plain), std::vector(whole.begin() + 2, whole.end()));
    }
    EXPECT_NE(Words(4, RandomMode{1}), Words(4, RandomMode{2}));
    EXPECT_NE(Words(4, RandomMode{-16}), Words(4, RandomMode{-16}));
}

TEST_F(Filler, SeedsFromTheClockOrTheSystem) {
    Words(0, RandomMode::PlainFromClock);
    // 67250 ms is 1 min 7 s 250 ms; the milliseconds go to the upper half and the seconds within
    // the minute to the lower.
    EXPECT_EQ(state.value, 250u * 65536 + 7);
    EXPECT_NE(state.carry, 0u);
    state = {};
    EXPECT_NE(Words(2, RandomMode::Plain), std::vector<uint32_t>(2));
}

TEST_F(Filler, TheMixerTakesFreshEntropyAfterEveryControl) {
    for (const RandomMode mode : {RandomMode::Reset, RandomMode::ControlMixer}) {
        // Options this large would mean whitening in any other mode.
        const int options = mode == RandomMode::ControlMixer ? 0x1234'05 : 0;
        EXPECT_EQ(Words(2, mode, options), std::vector<uint32_t>(2));
        // Read after the control call, so only the two Mixed fills count: the first requests
        // entropy, the second must do without.
        const int before = g_EntropyRequests;
        Words(1, RandomMode::Mixed);
        Words(1, RandomMode::Mixed);
        EXPECT_EQ(g_EntropyRequests, before + 1);
    }
}

TEST_F(Filler, WritesNoByteBeyondTheDestination) {
    for (const int options : {0, 256}) {
        std::vector<uint8_t> bytes(1004, 0xAA);
        // 1003 is no multiple of four or eight, so the fill ends inside a word, and byte 1004
        // shows whether the tail was written too far.
        filler.Fill(ByteSpan(bytes).first(1003), ElemType::UInt8, RandomMode::Mixed,
                    Flags<RandomOption>::FromBits(options), state);
        EXPECT_EQ(bytes.back(), 0xAA);
        EXPECT_LT(std::ranges::count(bytes, 0xAA), 50);
    }
}

TEST_F(Filler, MapsBitsToFractions) {
    const std::vector<uint64_t> bits = {0x8008ull << 48, 0x8008ull << 48, 0xFFF8ull << 48,
                                        0x8010ull << 48};
    // Option 0 gives positive values, 1 negative ones, 2 and 3 alternate, starting positive and
    // negative. In 0x8008 the clear bit 52 adds 0.5 and the set bit 51 adds 0.25, making 0.75;
    // 0xFFF8 has bit 52 set and keeps 0.25.
    const std::vector<double> expected[] = {{0.75, 0.75, 0.25, 0},
                                            {-0.75, -0.75, -0.25, 0},
                                            {0.75, -0.75, 0.25, 0},
                                            {-0.75, 0.75, -0.25, 0}};
    for (int options = 0; options < 4; ++options) {
        const auto mapped = Fill(bits, ElemType::ComplexMatrix, RandomMode::MapOnly, options);
        for (size_t i = 0; i < bits.size(); ++i) {
            // Comparing bits instead of doubles also rejects a negative zero in the last element.
            EXPECT_EQ(mapped[i], std::bit_cast<uint64_t>(expected[options][i])) << options;
        }
    }
    const auto single = Fill<uint32_t>({0x81400000}, ElemType::Float, RandomMode::MapOnly, 1);
    EXPECT_EQ(std::bit_cast<float>(single[0]), -0.25f);
}

TEST_F(Filler, DoublesAreUniform) {
    constexpr int kBins = 10, kPerBin = 2000;
    for (const RandomMode mode : {RandomMode{5}, RandomMode::Mixed}) {
        int counts[kBins] = {};
        for (const double x : Fill(std::vector<double>(kBins * kPerBin), ElemType::Double, mode)) {
            // Must be an ASSERT: a value of 1 or more would index past the last bin.
            ASSERT_TRUE(x >= 0 && x < 1);
            ++counts[static_cast<int>(x * kBins)];
        }
        for (const int count : counts) EXPECT_NEAR(count, kPerBin, 300);  // Seven deviations.
    }
}

TEST(ScalarRandom, RangesIncludeBothEnds) {
    ScalarRandom random(kFixedSources);
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(random.Draw(3, 0));
        const double fraction = random.Draw(0, 0);
        EXPECT_TRUE(fraction >= 0 && fraction < 1);
    }
    EXPECT_EQ(seen, (std::set<double>{0, 1, 2, 3}));
}

TEST(ScalarRandom, SpecialModesRepeatOrReadTheCounters) {
    ScalarRandom random(kFixedSources);
    // Both numbers come from the counter 0x380000004: divided by 4 it is 0xE0000001, read as
    // signed, and its low 32 bits are 0x80000004, read as unsigned.
    EXPECT_EQ(random.Draw(-32, -32), static_cast<int32_t>(0xE0000001));
    EXPECT_EQ(random.Draw(-34, -34), 0x80000004u);
    // The C standard's example generator begins 16838, 5758 for the seed 1.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(random.Draw(-1, -5), (16838 << 15 ^ 5758) * 0x1p-30);
}

}  // namespace

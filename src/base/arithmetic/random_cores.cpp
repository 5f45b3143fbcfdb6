#include "base/arithmetic/random_cores.h"

#include <bit>
#include <cstring>

namespace {

// The first four bytes of SHA-256("Quodra random multiplier") with the top four bits set, lowered
// until A * 2^32 - 1 is a safe prime, which gives a period of about 2^63. Seeded sequences depend
// on it: it never changes.
constexpr uint64_t kMultiplier = 0xFEDC78CC;

uint32_t Advance(RandomState& state) {
    const uint64_t next = kMultiplier * state.value + state.carry;
    state = {static_cast<uint32_t>(next), static_cast<uint32_t>(next >> 32)};
    return state.value;
}

// Returns the low word of the counter that it has stirred in.
uint32_t Stir(RandomMixer& mixer) {
    const uint64_t counter = ReadTimestampCounter();
    const auto high = static_cast<uint32_t>(counter >> 32);
    const auto low = static_cast<uint32_t>(counter);
    mixer.rotating = std::rotr((high + 1) ^ mixer.rotating, 5) + 1;
    mixer.ticks = std::rotr((low ^ mixer.ticks) + mixer.rotating, 13);
    return low;
}

template <typename NextWord>
void Fill(ByteSpan output, NextWord nextWord) {
    for (; output.size() >= sizeof(uint32_t); output = output.subspan(sizeof(uint32_t))) {
        StoreUnaligned<uint32_t>(output.data(), nextWord());
    }
    if (output.empty()) return;
    const uint32_t last = nextWord();
    std::memcpy(output.data(), &last, output.size());
}

}  // namespace

uint64_t ReadTimestampCounter() { return __builtin_ia32_rdtsc(); }

void RandomFillMwc(ByteSpan output, RandomState& state) {
    RandomState local = state;  // The output cannot alias this one, so it stays in registers.
    Fill(output, [&] { return Advance(local); });
    state = local;
}

void RandomFillMixed(ByteSpan output, RandomState& state, RandomMixer& mixer, uint32_t mask) {
    Fill(output, [&] {
        Stir(mixer);
        return mixer.ticks ^ mixer.rotating ^ (Advance(state) & mask);
    });
}

void RandomFillTimestamp(ByteSpan output, RandomState& state, RandomMixer& mixer) {
    Fill(output, [&] {
        Advance(state);
        return Stir(mixer);
    });
}

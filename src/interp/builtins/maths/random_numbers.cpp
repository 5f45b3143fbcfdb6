/*
 * Draws the random numbers of a macro run and gives access to the generator behind them. Random
 * either hands a request about the state to AccessState, or lets ChooseMode turn its second
 * parameter into a mode and draws with it. The generator's words, its count of draws and its
 * seeded flag last from call to call; the flag decides whether a plain call mixes anything in. The
 * functions at the end let a recorder save the words and replay the draws that followed.
 */
#include "interp/builtins/maths/random_numbers.h"

#include <cmath>

#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/run_state.h"

namespace {

// The second parameter of Random. Positive numbers are seeds, and so are those from kLastSeed down.
constexpr int32_t kGoOn = 0, kMixClockIn = -1, kLastUnseeding = -5, kLastSeed = -101;
// Random tests for these as one unbroken range, from kGetFirstWord down to kAddressOfSecondWord,
// so a new request has to lie within it or move its ends.
enum StateRequest : int32_t {
    kGetFirstWord = -10,
    kGetSecondWord = -11,
    kSetFirstWord = -12,
    kSetSecondWord = -13,
    kGetCount = -14,
    kAddressOfFirstWord = -15,
    kAddressOfSecondWord = -16,
};

// From a seed on, the sequence can be repeated: nothing is mixed into it.
RandomMode ChooseMode(RandomGenerator& generator, int32_t request) {
    if (request == kGoOn) return generator.seeded ? RandomMode::Plain : RandomMode::Mixed;
    if (request > 0 || request <= kLastSeed) {
        generator.seeded = true;
        generator.draws = 0;
    } else if (request >= kLastUnseeding) {
        // The first such request after a seed ends the repeatable sequence and draws on the clock,
        // whichever of the values it is. With no seed in force, -1 mixes as usual and the others
        // pass through as modes.
        if (std::exchange(generator.seeded, false)) return RandomMode::MixedFromClock;
        if (request == kMixClockIn) return RandomMode::Mixed;
    }
    // Seeds arrive here too: the request itself is the mode, so the seed's number reaches
    // VectRandom unchanged.
    return static_cast<RandomMode>(request);
}

Error AccessState(Invocation& invocation, int32_t request) {
    constexpr int32_t kQuery = -1;
    const int32_t value = RoundWrap32(invocation.Number(0));
    RandomGenerator& generator = invocation.context.run->random;
    // These are references into the run's generator, so assignments change the next draw and the
    // addresses returned below point at the live words.
    auto& [first, second] = generator.words;
    if (request == kSetFirstWord) first = value;
    if (request == kSetSecondWord) second = value;
    // Reading needs -1 as the first argument; with another value, or after setting a word, the
    // call ends without a result.
    switch (value == kQuery ? request : 0) {
        case kGetFirstWord: return invocation.Return(first);
        case kGetSecondWord: return invocation.Return(second);
        case kGetCount: return invocation.Return(generator.draws);
        case kAddressOfFirstWord: return invocation.ReturnAddress(&first);
        case kAddressOfSecondWord: return invocation.ReturnAddress(&second);
        default: return Error::None;
    }
}

double NextUniform(RandomGenerator& generator, RandomMode mode) {
    double uniform = 0;
    VectRandom({reinterpret_cast<uint8_t*>(&uniform), sizeof uniform}, ElemType::Double, mode, {},
               &generator.words);
    return uniform;
}

double DrawUniform(const MacroContext& context, RandomGenerator& generator, RandomMode mode) {
    if (g_Hooks.beforeRandomDraw) {
        // With a hook in place the clock is left out, so this draw depends on the words alone. The
        // hook runs before the draw and still finds the words that it will start from.
        if (mode == RandomMode::MixedFromClock) mode = RandomMode::Plain;
        g_Hooks.beforeRandomDraw(context);
    }
    ++generator.draws;
    return NextUniform(generator, mode);
}

// Random([highest, seed or mode])
Error Random(Invocation& invocation) {
    const int32_t request = invocation.Int(1);
    if (request <= kGetFirstWord && request >= kAddressOfSecondWord)
        return AccessState(invocation, request);

    const int32_t highest = RoundToInt32Checked(invocation.Number(0)).value;
    RandomGenerator& generator = invocation.context.run->random;
    const double uniform =
        DrawUniform(invocation.context, generator, ChooseMode(generator, request));
    if (highest >= 1) {
        // The highest number is included: for 10 there are 11 values, and a uniform 0.95 gives
        // trunc(10.45) = 10. Counting in 64 bits leaves room for the 1 added to the largest 32-bit
        // number.
        const auto values = RoundSaturated<int64_t>(invocation.Number(0) + 1);
        return invocation.Return(std::trunc(static_cast<double>(values) * uniform));
    }
    // The draw above has been made and counted even when the result comes from ::Random instead.
    return invocation.Return(highest < 0 && request < kMixClockIn ? ::Random(highest, request)
                                                                  : uniform);
}

constexpr Builtin kRandomBuiltins[] = {
    {Command::Random, Random},
};

}  // namespace

RandomState RandomWords() { return g_Run.random.words; }

void MakeRandomRepeatable() {
    // The number drawn is dropped; only the change to the words matters. Going past DrawUniform
    // leaves the count alone and calls no hook.
    if (!std::exchange(g_Run.random.seeded, true)) NextUniform(g_Run.random, RandomMode::Mixed);
}

void RepeatRandomFrom(RandomState words) {
    g_Run.random.words = words;
    g_Run.random.seeded = true;
}

void RegisterRandomBuiltins() {
    RegisterBuiltins(kRandomBuiltins);
    // Each run starts unseeded, so a seed given by an earlier run does not keep its draws
    // repeatable.
    g_Lifecycle.runStart.Add([] { g_Run.random.seeded = false; });
}

// Fills vectors with random elements: the work behind VectRandom (platform/system/random.h).
//
// Integers get raw bits; floats and doubles are made uniform in [0, 1) or (-1, 1). A mode chooses
// the generator and how it is seeded. The plain generator's whole state is a RandomState, which
// the caller owns, so that independent sequences do not disturb each other.
#pragma once

#include "algorithms/keep_going.h"
#include "algorithms/random/random_sources.h"
#include "base/arithmetic/random_cores.h"
#include "base/elements.h"
#include "base/flags.h"

// A number above 0 or below -16 is a seed: the plain generator starts the sequence of that number.
// -9 to -16 act like Mixed.
enum class RandomMode : int32_t {
    Mixed = 0,
    Plain = -1,  // Goes on with the sequence of the state.
    PlainFromClock = -2,
    MixerOnly = -3,
    Timestamp = -4,
    MapOnly = -5,  // Makes floating-point values of the bits that are already there.
    MixedFromClock = -6,
    ControlMixer = -7,  // Generates nothing; the options say what to do to the mixer.
    Reset = -8,         // Generates nothing.
};

// A value of 256 or more is no set of flags but a number of passes: so often, random bits are
// XORed onto what the destination holds.
enum class RandomOption : int32_t {
    Signed = 1,
    AlternateSign = 2,  // Inverts Signed for every second element: the imaginary parts.
    NonZero = 4,        // For unsigned doubles.
};
DECLARE_FLAGS(RandomOption);

class RandomFiller {
public:
    explicit constexpr RandomFiller(RandomSources sources) : sources_(sources) {}

    // A state of two zeros is seeded first. False if `keepGoing` gave up: the passes of whitening
    // ask it now and then, and leave the bytes half done.
    bool Fill(ByteSpan elements, ElemType type, RandomMode mode, Flags<RandomOption> options,
              RandomState& state, const KeepGoing& keepGoing = nullptr);

private:
    void ControlMixer(int32_t options);
    bool Whiten(ByteSpan bytes, int32_t passes, RandomState& state, const KeepGoing& keepGoing);
    void Seed(RandomMode mode, RandomState& state) const;
    void Generate(ByteSpan bytes, RandomMode mode, RandomState& state);
    RandomMixer& SeededMixer();

    template <typename Real>
    void MakeUniform(ByteSpan elements, RandomMode mode, Flags<RandomOption> options,
                     RandomState& state);

    RandomSources sources_;
    RandomMixer mixer_;
    bool mixerIsSeeded_ = false;
};

#include "algorithms/random/random_filler.h"

#include <array>
#include <bit>

namespace {

// The first four bytes of SHA-256("Quodra random seed carry") and ("Quodra random clock carry"),
// top bit cleared. Seeded sequences depend on the first: it never changes.
constexpr uint32_t kSeedCarry = 0x502AE0D2;
constexpr uint32_t kClockCarry = 0x368D4574;

constexpr RandomMode kLowestMode{-16};
constexpr int32_t kLeastPasses = 256;
constexpr int kMostRedraws = 100;

// The options of RandomMode::ControlMixer.
enum class MixerControl : int32_t { Clear = 1, DefaultWord = 2, GivenWord = 4 };
constexpr int kGivenWordShift = 8;

bool IsSeed(RandomMode mode) { return mode > RandomMode::Mixed || mode < kLowestMode; }

bool IsPlain(RandomMode mode) {
    return IsSeed(mode) || mode == RandomMode::Plain || mode == RandomMode::PlainFromClock;
}

// Random bits as a uniform value. The fraction bits give one in [0.5, 1); the bit above them says
// whether to take off a half, which is exact.
template <typename Real>
struct UniformBits {
    using Word = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    static constexpr Word kFraction = (Word{1} << (std::numeric_limits<Real>::digits - 1)) - 1;
    static constexpr Word kLowerHalf = Word{1} << (sizeof(Real) == 8 ? 52 : 24);
    static constexpr Word kSign = Word{1} << (8 * sizeof(Real) - 1);

    bool IsNegative() const { return word & kSign; }
    bool IsZero() const { return (word & (kFraction | kLowerHalf)) == kLowerHalf; }

    Real Value(bool isSigned) const {
        constexpr Real kHalf = 0.5;
        const Real upper = std::bit_cast<Real>((word & kFraction) | std::bit_cast<Word>(kHalf));
        const Real size = upper - kHalf * static_cast<Real>((word & kLowerHalf) != 0);
        return isSigned && IsNegative() ? 0 - size : size;
    }

    Word word;
};

}  // namespace

bool RandomFiller::Fill(ByteSpan elements, ElemType type, RandomMode mode,
                        Flags<RandomOption> options, RandomState& state,
                        const KeepGoing& keepGoing) {
    if (options.Bits() >= kLeastPasses && mode != RandomMode::ControlMixer) {
        return Whiten(elements, options.Bits(), state, keepGoing);
    }
    if (mode == RandomMode::ControlMixer) {
        ControlMixer(options.Bits());
    } else if (mode == RandomMode::Reset) {
        state = {1, 1};
        ControlMixer(static_cast<int32_t>(MixerControl::Clear));
    } else {
        Seed(mode, state);
        Generate(elements, mode, state);
        if (type == ElemType::Float) MakeUniform<float>(elements, mode, options, state);
        if (HoldsDoubles(type)) MakeUniform<double>(elements, mode, options, state);
    }
    return true;
}

void RandomFiller::ControlMixer(int32_t options) {
    const auto control = Flags<MixerControl>::FromBits(options);
    if (control.Has(MixerControl::Clear)) mixer_ = {0, 0};
    if (control.Has(MixerControl::DefaultWord)) mixer_.rotating = kDefaultRotatingWord;
    if (control.Has(MixerControl::GivenWord)) mixer_.rotating = options >> kGivenWordShift;
    mixerIsSeeded_ = false;
}

// Each pass reads the noise one byte further on, so that its words differ from the last pass's.
bool RandomFiller::Whiten(ByteSpan bytes, int32_t passes, RandomState& state,
                          const KeepGoing& keepGoing) {
    constexpr size_t kWordSize = sizeof(uint32_t);
    constexpr size_t kWordsPerRefill = 251;
    constexpr size_t kMostWords = size_t{1} << 31;

    const size_t words = (bytes.size() + kWordSize - 1) / kWordSize;
    if (words == 0) return true;
    std::array<uint8_t, 1024> noise;
    size_t used = kWordsPerRefill;
    for (size_t pass = 0; pass < std::min<size_t>(passes, kMostWords / words); ++pass) {
        for (size_t at = 0; at < bytes.size(); at += kWordSize) {
            if (used == kWordsPerRefill) {
                if (keepGoing && !keepGoing()) return false;
                Fill(noise, ElemType::UInt8, RandomMode::Mixed, {}, state);
                used = 0;
            }
            const uint8_t* const word = &noise[kWordSize * used++ + pass % kWordSize];
            const size_t length = std::min(kWordSize, bytes.size() - at);
            for (size_t i = 0; i < length; ++i) bytes[at + i] ^= word[i];
        }
    }
    return true;
}

void RandomFiller::Seed(RandomMode mode, RandomState& state) const {
    if (IsSeed(mode)) {
        state = {static_cast<uint32_t>(mode), kSeedCarry};
    } else if (mode == RandomMode::PlainFromClock || mode == RandomMode::MixedFromClock) {
        const int64_t now = sources_.milliseconds();
        state.value += static_cast<uint32_t>((now % 1000) << 16 | now / 1000 % 60);
        if (state.carry == 0) state.carry = kClockCarry;
    } else if (state.value == 0 && state.carry == 0) {
        // The carry must be neither 0 nor as large as the multiplier.
        const uint64_t bits = sources_.entropy();
        state = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 33) | 1};
    }
}

void RandomFiller::Generate(ByteSpan bytes, RandomMode mode, RandomState& state) {
    if (IsPlain(mode)) {
        RandomFillMwc(bytes, state);
    } else if (mode == RandomMode::Timestamp) {
        RandomFillTimestamp(bytes, state, SeededMixer());
    } else if (mode != RandomMode::MapOnly) {
        RandomFillMixed(bytes, state, SeededMixer(), mode == RandomMode::MixerOnly ? 0 : ~0u);
    }
}

// Mixed words end up in encrypted files, so the mixer never runs on the clock alone, whatever a
// macro has done to it.
RandomMixer& RandomFiller::SeededMixer() {
    if (!mixerIsSeeded_) {
        const uint64_t bits = sources_.entropy();
        mixer_.rotating ^= static_cast<uint32_t>(bits);
        mixer_.ticks ^= static_cast<uint32_t>(bits >> 32);
        mixerIsSeeded_ = true;
    }
    return mixer_;
}

template <typename Real>
void RandomFiller::MakeUniform(ByteSpan elements, RandomMode mode, Flags<RandomOption> options,
                               RandomState& state) {
    const bool refusesZero = options.Has(RandomOption::NonZero) && std::is_same_v<Real, double>;
    // Both signs can give 0, which would make it twice as likely as any other value.
    const bool refusesNegativeZero = mode >= RandomMode::PlainFromClock;

    bool isSigned = options.Has(RandomOption::Signed);
    for (; elements.size() >= sizeof(Real); elements = elements.subspan(sizeof(Real))) {
        auto bits = LoadUnaligned<UniformBits<Real>>(elements.data());
        for (int redraw = 0; bits.IsZero() && redraw < kMostRedraws; ++redraw) {
            if (!(isSigned ? refusesNegativeZero && bits.IsNegative() : refusesZero)) break;
            Generate(elements.first(sizeof(Real)), mode, state);
            bits = LoadUnaligned<UniformBits<Real>>(elements.data());
        }
        StoreUnaligned(elements.data(), bits.Value(isSigned));
        isSigned ^= options.Has(RandomOption::AlternateSign);
    }
}

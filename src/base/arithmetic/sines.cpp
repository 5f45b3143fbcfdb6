#include "base/arithmetic/sines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A number as the unevaluated sum of two doubles, the tail far below the head.
struct Pair {
    double head;
    double tail;
};

// An angle brought to r = head + tail near zero, and the number of quarter turns taken off; only
// the last two bits of `quarters` count.
struct Reduced {
    Pair r;
    uint64_t quarters;
};

enum class Trig { Sine, Cosine, Tangent };

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Added to a number of magnitude below 2^51, this rounds it to an integer, which then stands in the
// lowest bits of the sum.
constexpr double kRounder = 0x1.8p52;

// pi/2 in three pieces of at most 29 bits and a rest, so that k times a piece is exact while
// k < 2^24, which holds up to kNearLimit.
constexpr double kQuarterTurnPiece1 = 0x1.921fb54000000p+0;
constexpr double kQuarterTurnPiece2 = 0x1.10b4611000000p-30;
constexpr double kQuarterTurnPiece3 = 0x1.4c4c662000000p-59;
constexpr double kQuarterTurnRest = 0x1.1701b839a2520p-88;
constexpr double kNearLimit = 0x1p24;

// pi/2 to 107 bits.
constexpr double kQuarterTurnHead = 0x1.921fb54442d18p+0;
constexpr double kQuarterTurnTail = 0x1.1a62633145c07p-54;

// The fields of a double's bits.
constexpr int kMantissaBits = 52;
constexpr uint64_t kExponentMask = 0x7FF;
constexpr int kExponentBias = 1023;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

// Below 2^-27, sin x and tan x round to x itself, which also keeps the sign of a zero.
constexpr uint64_t kTinyExponent = kExponentBias - 27;

// The binary digits of 2/pi, 32 to a word, from the first one after the point.
constexpr uint32_t kTwoOverPiWords[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB,
};

// How many words of 2/pi multiply an argument: enough for r to 120 bits beyond its leading one,
// however close x comes to a multiple of pi/2.
constexpr int kWindowWords = 7;

// sin r = r + r^3 S(r^2) and cos r = 1 - r^2/2 + r^4 C(r^2) for |r| <= 0.7859, with the
// coefficients that make the largest relative error the smallest (found by Remez's exchange).
constexpr double kSine[] = {-0x1.5555555555548p-3, 0x1.111111110f7a7p-7,   -0x1.a01a019bf8884p-13,
                            0x1.71de3562f9e25p-19, -0x1.ae5e56a677ea1p-26, 0x1.5d8ea661ed844p-33};
constexpr double kCosine[] = {0x1.555555555554bp-5,  -0x1.6c16c16c14f62p-10,
                              0x1.a01a019c7f8cap-16, -0x1.27e4f7e73d9ebp-22,
                              0x1.1ee9d54024638p-29, -0x1.8fa34d09f3fecp-37};

// The functions below are inlined into the loop over a span, which must not hold a call.
#define SINES_INLINE [[gnu::always_inline]] inline

SINES_INLINE Pair TwoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// The same where |a| >= |b| or a is 0.
SINES_INLINE Pair FastTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a into two halves of 26 bits, whose products are exact.
SINES_INLINE Pair Halves(double a) {
    constexpr double kSplitter = 0x1p27 + 1;
    const double scaled = a * kSplitter;
    const double head = scaled - (scaled - a);
    return {head, a - head};
}

SINES_INLINE Pair TwoProduct(double a, double b) {
    const double product = a * b;
    const Pair x = Halves(a), y = Halves(b);
    return {product,
            (((x.head * y.head - product) + x.head * y.tail) + x.tail * y.head) + x.tail * y.tail};
}

SINES_INLINE Reduced ReduceNear(double x) {
    const double rounded = x * kTwoOverPi + kRounder;
    const double k = rounded - kRounder;
    const double first = x - k * kQuarterTurnPiece1;
    const Pair second = TwoSum(first, -(k * kQuarterTurnPiece2));
    const Pair third = TwoSum(second.head, -(k * kQuarterTurnPiece3));
    const double tail = (second.tail + third.tail) - k * kQuarterTurnRest;
    return {FastTwoSum(third.head, tail), std::bit_cast<uint64_t>(rounded)};
}

// The 64 bits from bit `at` on of a number in 32-bit limbs, the least significant first.
uint64_t BitsAt(const uint32_t* limbs, int at) {
    const auto word = static_cast<size_t>(at / 32);
    const int shift = at % 32;
    const uint64_t low = limbs[word] | (uint64_t{limbs[word + 1]} << 32);
    const uint64_t high = limbs[word + 2];
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// x = mantissa * 2^exponent times the words of 2/pi from `first` on, which are all that matter
// modulo 4: the words before add multiples of 8. Returns the limbs of the product.
struct Product {
    uint32_t limbs[kWindowWords + 3] = {};
    int point;  // the number of bits behind the binary point
};

Product TimesTwoOverPi(uint64_t mantissa, int exponent) {
    const int first = exponent >= 35 ? (exponent - 35) / 32 + 1 : 0;
    Product product;
    product.point = 32 * (first + kWindowWords) - exponent;
    const uint32_t factors[] = {static_cast<uint32_t>(mantissa),
                                static_cast<uint32_t>(mantissa >> 32)};
    for (size_t i = 0; i < 2; ++i) {
        uint64_t carry = 0;
        for (size_t t = 0; t < kWindowWords; ++t) {
            const uint64_t word = kTwoOverPiWords[first + kWindowWords - 1 - t];
            const uint64_t sum = word * factors[i] + product.limbs[t + i] + carry;
            product.limbs[t + i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        product.limbs[kWindowWords + i] = static_cast<uint32_t>(carry);
    }
    return product;
}

// For a finite |x| >= kNearLimit: the fraction of x * 2/pi is found to 126 bits and then turned
// into radians.
Reduced ReduceFar(double x) {
    constexpr uint64_t kLow62 = (uint64_t{1} << 62) - 1;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int exponent =
        static_cast<int>((bits >> kMantissaBits) & kExponentMask) - kExponentBias - kMantissaBits;
    const uint64_t mantissa =
        (bits & ((uint64_t{1} << kMantissaBits) - 1)) | (uint64_t{1} << kMantissaBits);
    const Product product = TimesTwoOverPi(mantissa, exponent);

    // Two bits before the point and 126 behind it; a fraction of a half or more rounds up.
    const uint64_t high = BitsAt(product.limbs, product.point - 62);
    uint64_t low = BitsAt(product.limbs, product.point - 126);
    uint64_t quarters = high >> 62;
    uint64_t fraction = high & kLow62;
    const bool isRoundedUp = (fraction >> 61) != 0;
    if (isRoundedUp) {
        quarters += 1;
        low = ~low + 1;
        fraction = (~fraction + (low == 0 ? 1 : 0)) & kLow62;
    }
    // The fraction is (fraction * 2^64 + low) / 2^126, its sign that of isRoundedUp.
    const double head = static_cast<double>(fraction);
    const auto missed = static_cast<int64_t>(fraction - static_cast<uint64_t>(head));
    const double rest = static_cast<double>(missed) + static_cast<double>(low) * 0x1p-64;
    const Pair turns = FastTwoSum(head * 0x1p-62, rest * 0x1p-62);

    const Pair radians = TwoProduct(turns.head, kQuarterTurnHead);
    const double tail =
        radians.tail + (turns.head * kQuarterTurnTail + turns.tail * kQuarterTurnHead);
    Pair r = FastTwoSum(radians.head, tail);
    if (isRoundedUp != (x < 0)) r = {-r.head, -r.tail};
    return {r, x < 0 ? 0 - quarters : quarters};
}

// sin(head + tail) for |head| <= 0.7859, as head and a smaller part.
SINES_INLINE Pair SineNearZero(Pair r) {
    const double z = r.head * r.head;
    const double s =
        kSine[0] + z * (kSine[1] + z * (kSine[2] + z * (kSine[3] + z * (kSine[4] + z * kSine[5]))));
    return {r.head, z * r.head * s + (r.tail - 0.5 * z * r.tail)};
}

SINES_INLINE Pair CosineNearZero(Pair r) {
    const double z = r.head * r.head;
    const double c =
        kCosine[0] +
        z * (kCosine[1] + z * (kCosine[2] + z * (kCosine[3] + z * (kCosine[4] + z * kCosine[5]))));
    const double half = 0.5 * z;
    const double head = 1 - half;
    return {head, ((1 - head) - half) + (z * z * c - r.head * r.tail)};
}

SINES_INLINE uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
SINES_INLINE double FromBits(uint64_t x) { return std::bit_cast<double>(x); }

// Where the mask is all ones a, else b: a select that needs no branch.
SINES_INLINE double Select(uint64_t mask, double a, double b) {
    return FromBits((Bits(a) & mask) | (Bits(b) & ~mask));
}

SINES_INLINE Pair Select(uint64_t mask, Pair a, Pair b) {
    return {Select(mask, a.head, b.head), Select(mask, a.tail, b.tail)};
}

// All ones where |x| < 2^-27. Found from the bits, as comparisons of doubles make masks that the
// compiler does not vectorise here.
SINES_INLINE uint64_t TinyMask(double x) {
    const uint64_t exponent = (Bits(x) >> kMantissaBits) & kExponentMask;
    return 0 - ((exponent - kTinyExponent) >> 63);
}

// All ones where the number of quarter turns is odd.
SINES_INLINE uint64_t OddMask(uint64_t quarters) { return 0 - (quarters & 1); }

// (a.head + a.tail) / (b.head + b.tail), with one more step of long division.
SINES_INLINE double Quotient(Pair a, Pair b) {
    const double divisor = b.head + b.tail;
    const double q = (a.head + a.tail) / divisor;
    const Pair back = TwoProduct(q, b.head);
    const double rest = (((a.head - back.head) - back.tail) + a.tail) - q * b.tail;
    return q + rest / divisor;
}

template <Trig kFunction>
SINES_INLINE double FromReduced(double x, Reduced reduced) {
    const Pair sine = SineNearZero(reduced.r);
    const Pair cosine = CosineNearZero(reduced.r);
    const uint64_t isOdd = OddMask(reduced.quarters);
    constexpr int kSignShift = 62;
    double result;
    if constexpr (kFunction == Trig::Sine) {
        const double value = Select(isOdd, cosine.head + cosine.tail, sine.head + sine.tail);
        result = FromBits(Bits(value) ^ ((reduced.quarters & 2) << kSignShift));
    } else if constexpr (kFunction == Trig::Cosine) {
        const double value = Select(isOdd, sine.head + sine.tail, cosine.head + cosine.tail);
        return FromBits(Bits(value) ^ (((reduced.quarters + 1) & 2) << kSignShift));
    } else {
        const Pair minusSine = {-sine.head, -sine.tail};
        result = Quotient(Select(isOdd, cosine, sine), Select(isOdd, minusSine, cosine));
    }
    return Select(TinyMask(x), x, result);
}

template <Trig kFunction>
SINES_INLINE double OfNear(double x) {
    return FromReduced<kFunction>(x, ReduceNear(x));
}

template <Trig kFunction>
double Of(double x) {
    if (std::fabs(x) <= kNearLimit) return OfNear<kFunction>(x);
    if (!std::isfinite(x)) return x - x;
    return FromReduced<kFunction>(x, ReduceFar(x));
}

// Up to this, x * 2/pi rounds to 0, so that the reduction leaves x as it is and no turn is taken
// off: FromReduced gives the same bits without it.
constexpr double kWithinOctant = 0.78;

// 1 if |x| lies above the limit or is no number. Found from the bits, as for TinyMask.
SINES_INLINE uint64_t IsBeyond(double x, double limit) {
    constexpr uint64_t kMagnitude = ~kSignBit;
    return (Bits(limit) - (Bits(x) & kMagnitude)) >> 63;
}

// A chunk of a fixed size lets the compiler's cheapest vectorisation take the loops.
constexpr size_t kChunk = 256;

template <Trig kFunction>
[[gnu::always_inline]] inline void OverChunk(const double* __restrict x,
                                             double* __restrict results) {
    // Counted in two lanes, which the compiler can add up in one register.
    uint64_t beyondOctant[2] = {}, beyondNear[2] = {};
    for (size_t k = 0; k < kChunk; k += 2) {
        for (size_t lane = 0; lane < 2; ++lane) {
            beyondOctant[lane] += IsBeyond(x[k + lane], kWithinOctant);
            beyondNear[lane] += IsBeyond(x[k + lane], kNearLimit);
        }
    }
    if ((beyondOctant[0] | beyondOctant[1]) == 0) {
        for (size_t k = 0; k < kChunk; ++k) {
            results[k] = FromReduced<kFunction>(x[k], {{x[k], 0}, 0});
        }
        return;
    }
    for (size_t k = 0; k < kChunk; ++k) results[k] = OfNear<kFunction>(x[k]);
    if ((beyondNear[0] | beyondNear[1]) == 0) return;
    for (size_t k = 0; k < kChunk; ++k) {
        if (!(std::fabs(x[k]) <= kNearLimit)) results[k] = Of<kFunction>(x[k]);
    }
}

// The same steps four elements at a time, on processors that have the wider registers. Without
// fused multiply-adds every operation rounds as it does in two lanes, so the bits do not change.
template <Trig kFunction>
[[gnu::target("avx2")]] void OverChunkWide(const double* __restrict x, double* __restrict results) {
    OverChunk<kFunction>(x, results);
}

template <Trig kFunction>
void RunChunk(const double* __restrict x, double* __restrict results) {
    static const bool wide = __builtin_cpu_supports("avx2");
    wide ? OverChunkWide<kFunction>(x, results) : OverChunk<kFunction>(x, results);
}

template <Trig kFunction>
void OverSpan(std::span<const double> x, std::span<double> out) {
    // A chunk that is read and written in place goes through buffers, since the last pass of
    // OverChunk reads an argument after the first has written its result; so does the last one.
    const bool apart = x.data() != out.data();
    size_t start = 0;
    for (; apart && start + kChunk <= x.size(); start += kChunk) {
        RunChunk<kFunction>(x.data() + start, out.data() + start);
    }
    double chunk[kChunk];
    double results[kChunk];
    for (; start < x.size(); start += kChunk) {
        const size_t count = std::min(kChunk, x.size() - start);
        std::copy_n(x.data() + start, count, chunk);
        std::fill(chunk + count, chunk + kChunk, 0.0);
        RunChunk<kFunction>(chunk, results);
        std::copy_n(results, count, out.data() + start);
    }
}

}  // namespace

double Sine(double x) { return Of<Trig::Sine>(x); }
double Cosine(double x) { return Of<Trig::Cosine>(x); }
double Tangent(double x) { return Of<Trig::Tangent>(x); }

void SinesOf(std::span<const double> x, std::span<double> out) { OverSpan<Trig::Sine>(x, out); }
void CosinesOf(std::span<const double> x, std::span<double> out) { OverSpan<Trig::Cosine>(x, out); }
void TangentsOf(std::span<const double> x, std::span<double> out) {
    OverSpan<Trig::Tangent>(x, out);
}

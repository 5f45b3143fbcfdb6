/*
 * Tests numbers for primality and searches for the nearest prime in either direction. HnIsPrime
 * settles small numbers and small factors first, then lets the mode and the length choose which
 * bases MillerRabin tries. Up to kProvenBits bits a fixed set of bases gives a proof; beyond that,
 * a number that passes is prime with high probability. The Passes functions differ in their choice
 * of bases, and each stops at the first base that fails.
 */
#include "algorithms/hn/natural/primes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/powers.h"
#include "algorithms/hn/small_integers.h"

namespace {

constexpr int32_t kFixedBasesMode = -1;
constexpr Limb kTrialDivisionLimit = 1000;
// The product fits in one limb, so a single remainder and one gcd test nine primes together.
constexpr int32_t kPrimesUpTo23 = 223092870;  // Their product.

// Bit i of a mask stands for kBases[i]: 0x4009 has bits 0, 3 and 14 and selects 2, 7 and 61.
constexpr uint32_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 61, 73};
constexpr uint32_t kAllBases = 0xFFFF;

// No composite of at most that many bits passes all the bases of the mask.
struct ProvenBases {
    int bits;
    uint32_t mask;
};
constexpr int kProvenBits = 81;
// The rows must stay sorted by bits, because the first one that is long enough is taken. A number
// of 30 bits gets the row for 32.
constexpr ProvenBases kProvenBases[] = {
    {20, 0x0003}, {23, 0x8400}, {32, 0x4009}, {40, 0x001F},          {41, 0x003F},
    {48, 0x007F}, {61, 0x01FF}, {78, 0x0FFF}, {kProvenBits, 0x1FFF},
};

bool PassesFixedBases(const Natural& n) {
    const auto* proven = std::ranges::find_if(
        kProvenBases, [&](const ProvenBases& row) { return n.BitLength() <= row.bits; });
    const uint32_t mask = proven == std::end(kProvenBases) ? kAllBases : proven->mask;
    for (size_t i = 0; i < std::size(kBases); ++i) {
        if ((mask >> i & 1) != 0 && !MillerRabin(n, kBases[i])) return false;
    }
    return true;
}

// Bases are odd and fit in 31 bits. If no draw is prime, the last one is used as it is, so that
// the loop ends.
uint32_t RandomBase(const RandomWord& random, bool prime) {
    constexpr int kMaxDraws = 100;
    uint32_t base = 0;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        base = (random() | 1) & INT32_MAX;
        if (!prime || IsSmallPrime(base)) break;
    }
    return base;
}

bool PassesRandomBases(const Natural& n, const PrimalityTest& test) {
    constexpr int32_t kCountMask = 0xFF;
    const bool prime = (test.mode & PrimalityTest::kPrimeBases) != 0;
    if (!MillerRabin(n, 2)) return false;
    // The bound is included: a count of 4 means base 2 and five random bases.
    for (int round = 0; round <= (test.mode & kCountMask); ++round) {
        if (!MillerRabin(n, RandomBase(test.random, prime))) return false;
    }
    return true;
}

// An odd limit restricts the bases to primes, an even one takes every number from 2 up.
bool PassesBasesUpTo(const Natural& n, int32_t highest) {
    constexpr int64_t kEnoughForProof = 40;
    constexpr int64_t kMaxOddCandidates = 999999;
    const bool primesOnly = highest % 2 != 0;
    int64_t candidates = primesOnly ? kMaxOddCandidates : n.BitLength() - 1;
    // Forty candidates run from 2 to 41, or to 79 when even ones are skipped. Both ranges contain
    // the first 13 primes, which the last row of kProvenBases asks for, provided the limit reaches
    // that far.
    if (n.BitLength() <= kProvenBits) candidates = kEnoughForProof;
    for (int32_t base = 2; base <= highest && candidates-- > 0;) {
        if ((!primesOnly || IsSmallPrime(base)) && !MillerRabin(n, base)) return false;
        // From 2 the step is 1 to reach 3; after that primes lie among the odd numbers.
        base += primesOnly && base > 2 ? 2 : 1;
    }
    return true;
}

// The straight line through the smallest composites that are known to pass the first k primes.
double RoundsForAnyNumber(double digits) {
    constexpr double kDigitsAtNoRound = -1.89903047965;
    constexpr double kDigitsPerRound = 1.3209661686720002;
    return std::ceil((digits - kDigitsAtNoRound) / kDigitsPerRound);
}

// Pseudoprimes grow rarer with the size, so that fewer rounds keep the chance of meeting one in
// a search below 10^-50.
double RoundsForTypicalNumber(double digits) {
    constexpr double kLegendreConstant = 1.08366;
    constexpr double kSafetyDigits = 50;
    constexpr double kOffset = 0.9030899869919435 - 1.8;
    constexpr double kDigitsPerRound = 1.486;
    // Half the average distance between primes of this size, since even numbers are not
    // candidates.
    const double oddCandidates = (std::numbers::ln10 * digits - kLegendreConstant) / 2;
    const double missing = 2 * (std::log10(oddCandidates) + kSafetyDigits) + kOffset - digits;
    // For digits = 100, missing is about 3.22 and the result is 3 rounds. The caller has more than
    // 81 bits, so the upper bound is well above 2, as clamp requires.
    return std::clamp(std::ceil(missing / kDigitsPerRound), 2.0, RoundsForAnyNumber(digits));
}

bool PassesFirstPrimes(const Natural& n, double rounds) {
    for (uint32_t base = 2; rounds > 0; ++base) {
        if (!IsSmallPrime(base)) continue;
        if (!MillerRabin(n, base)) return false;
        --rounds;
    }
    return true;
}

}  // namespace

bool MillerRabin(const Natural& n, uint32_t base) {
    // When n equals the base, the power would be 0 and a prime would fail, so these cases are
    // looked up. Even numbers other than 2, and 0 and 1, are rejected here.
    if (!n.IsOdd() || n == Natural(1) || n == Natural(base)) {
        return n.Size() == 1 && IsSmallPrime(n[0]);
    }
    const Natural minusOne = n - Natural(1);
    // With n - 1 = d * 2^twos, y starts as base^d. For n = 13 and base 2, d is 3 and twos is 2: y
    // = 8, then 64 % 13 = 12, which is n - 1, so 13 passes.
    const int64_t twos = minusOne.LowZeroBits();
    Natural y = HnPowMod(Natural(base), minusOne >> twos, n);
    if (y == Natural(1)) return true;
    // Once y is 0 or 1, further squares stay there and cannot reach n - 1.
    for (int64_t i = 1; i < twos && y != minusOne && y > Natural(1); ++i) y = y * y % n;
    return y == minusOne;
}

bool HnIsPrime(const Natural& n, const PrimalityTest& test) {
    HnCheckpoint();
    // Modes below -1 name a single base by their negative. It is widened first because the lowest
    // int32_t has no positive counterpart.
    if (test.mode < kFixedBasesMode) return MillerRabin(n, -int64_t{test.mode});
    if (n < Natural(kTrialDivisionLimit)) return IsSmallPrime(n[0]);
    // This must follow the test for small numbers, or the primes up to 23 would be rejected as
    // their own factors.
    if (IntGcd(kPrimesUpTo23, (n % Natural(kPrimesUpTo23))[0]) != 1) return false;

    const bool provable = n.BitLength() <= kProvenBits;
    if (!provable && test.mode >= PrimalityTest::kRandomBases) return PassesRandomBases(n, test);
    if (test.mode > 1) return PassesBasesUpTo(n, test.mode);
    if (provable || test.mode == kFixedBasesMode) return PassesFixedBases(n);
    if (test.mode == 1) return PassesFirstPrimes(n, RoundsForAnyNumber(n.Log10()));
    // Just mode 0 gets here. The random prime base is added to the fixed ones, which are the same
    // for every number of that size.
    return PassesFirstPrimes(n, RoundsForTypicalNumber(n.Log10())) &&
           MillerRabin(n, RandomBase(test.random, true));
}

Natural PrimeAtOrAbove(Natural start, const PrimalityTest& test) {
    // An even candidate moves on by 1, an odd one by 2, so 2 is followed by 3 and then by odd
    // numbers.
    Natural candidate = std::max(std::move(start), Natural(2));
    while (!HnIsPrime(candidate, test)) candidate += Natural(candidate.IsOdd() ? 2 : 1);
    return candidate;
}

std::optional<Natural> PrimeAtOrBelow(Natural start, const PrimalityTest& test) {
    // The search ends above 1, so a start of 0 or 1 gives no result and the subtraction cannot go
    // below zero.
    for (Natural candidate = std::move(start); candidate > Natural(1); candidate -= Natural(1)) {
        if (HnIsPrime(candidate, test)) return candidate;
    }
    return std::nullopt;
}

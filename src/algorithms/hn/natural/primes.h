// The Miller-Rabin test, and the search for probable primes.
#pragma once

#include <functional>
#include <optional>

#include "algorithms/hn/natural/natural.h"

using RandomWord = std::function<uint32_t()>;

// Which bases are tried. Modes 0, 1 and -1 give a proof below 2^81. Beyond that:
//
//   0         enough prime bases for a number that nobody chose to deceive, and a random one
//   1         as many prime bases as the number has digits, nearly
//   -1        sixteen fixed bases
//   below -1  the one base -mode, at any size and without trial division
//   above 1   every base up to mode; only the primes among them when mode is odd
//   kRandomBases + k   base 2 and k + 1 random bases, which kPrimeBases makes prime
struct PrimalityTest {
    static constexpr int32_t kRandomBases = 1 << 30;
    static constexpr int32_t kPrimeBases = 1 << 29;

    int32_t mode = 0;
    RandomWord random;
};

// Whether n is a strong probable prime to that base.
bool MillerRabin(const Natural& n, uint32_t base);

bool HnIsPrime(const Natural& n, const PrimalityTest& test);

Natural PrimeAtOrAbove(Natural start, const PrimalityTest& test);
std::optional<Natural> PrimeAtOrBelow(Natural start, const PrimalityTest& test);

// Number theory on 32-bit integers, for the primality test and for Fn "GCD", "EGcd" and "InvM".
#pragma once

#include <cstdint>

// 0 for n below 2, 1 for a prime, else the smallest prime factor.
int64_t SmallestFactor(int64_t n);
inline bool IsSmallPrime(int64_t n) { return SmallestFactor(n) == 1; }

// Never negative; IntGcd(0, 0) is 0.
int64_t IntGcd(int32_t a, int32_t b);

// a * x + b * y = gcd, the same gcd as IntGcd gives.
struct ExtendedGcd {
    int64_t gcd;
    int64_t x;
    int64_t y;
};
ExtendedGcd IntExtGcd(int32_t a, int32_t b);

// The x in 0 .. |m| - 1 with a * x = 1 (mod m), or -1 when there is none.
int64_t IntModInverse(int32_t a, int32_t m);

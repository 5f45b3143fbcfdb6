/*
 * Trial division and Euclid's algorithm, computed in 64 bits so that the negation of the lowest
 * 32-bit integer fits.
 */
#include "algorithms/hn/small_integers.h"

#include <cstdlib>
#include <numeric>
#include <utility>

int64_t SmallestFactor(int64_t n) {
    if (n < 2) return 0;
    if (n > 2 && n % 2 == 0) return 2;
    // The bound includes equality, or the square of a prime such as 49 would pass as a prime.
    for (int64_t divisor = 3; divisor * divisor <= n; divisor += 2) {
        if (n % divisor == 0) return divisor;
    }
    return 1;
}

int64_t IntGcd(int32_t a, int32_t b) { return std::gcd<int64_t, int64_t>(a, b); }

// Euclid's remainders take the signs of the arguments, so the last one can be negative; then all
// three change sign.
ExtendedGcd IntExtGcd(int32_t a, int32_t b) {
    // Both triples keep gcd = a * x + b * y through every step.
    ExtendedGcd current{a, 1, 0};
    ExtendedGcd next{b, 0, 1};
    while (next.gcd != 0) {
        const int64_t q = current.gcd / next.gcd;
        current = std::exchange(
            next, {current.gcd - q * next.gcd, current.x - q * next.x, current.y - q * next.y});
    }
    if (current.gcd < 0) current = {-current.gcd, -current.x, -current.y};
    return current;
}

int64_t IntModInverse(int32_t a, int32_t m) {
    const ExtendedGcd euclid = IntExtGcd(a, m);
    if (m == 0 || euclid.gcd != 1) return -1;
    // For a = 3 and m = 7, Euclid gives x = -2, which becomes 5, and 3 * 5 = 15 = 1 (mod 7).
    const int64_t inverse = euclid.x % m;
    return inverse < 0 ? inverse + std::abs(int64_t{m}) : inverse;
}

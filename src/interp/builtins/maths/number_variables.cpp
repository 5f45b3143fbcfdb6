// The system variables that are numbers of mathematics: constants, factorials and 32-bit primes.

#include <algorithm>
#include <bit>
#include <limits>

#include "algorithms/functions/gamma.h"
#include "algorithms/hn/small_integers.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"

namespace {

// !i
Error ImaginaryUnit(Invocation& invocation) { return invocation.Return(kImaginaryUnit); }

// !INF
Error Infinity(Invocation& invocation) {
    return invocation.Return(std::numeric_limits<double>::infinity());
}

// !NaN[payload]
Error NotANumber(Invocation& invocation) {
    constexpr uint64_t kQuietNaN = 0xFFF8000000000000;
    // The payload fills the low 32 bits and cannot carry into the bits that make this a quiet NaN:
    // payload 1 gives 0xFFF8000000000001.
    return invocation.Return(std::bit_cast<double>(kQuietNaN + invocation.UInt32(0)));
}

// !Fac[n]
Error Fac(Invocation& invocation) {
    constexpr uint32_t kLastMultiplied = 40;
    const uint32_t n = invocation.UInt32(0);
    // Gamma(n + 1) equals n!. Adding 1.0 moves the sum to double, so the largest 32-bit n does not
    // wrap to 0. Up to the limit the loop multiplies instead: n = 4 gives 2 * 3 * 4 = 24, and 0
    // and 1 leave the product at 1.
    if (n > kLastMultiplied) return invocation.Return(RealGamma(n + 1.0));
    double product = 1;
    for (uint32_t factor = 2; factor <= n; ++factor) product *= factor;
    return invocation.Return(product);
}

// !IsPrime[n]
Error IsPrime(Invocation& invocation) {
    const int64_t factor = SmallestFactor(invocation.UInt32(0));
    // A factor of 1 stands for a prime here. Whatever was found also goes to the first result
    // cell, so a macro can read the divisor after a 0; when the factor is 0, the cells stay as
    // they were.
    if (factor != 0) {
        ResultCells& cells = invocation.Cells();
        cells.results[0] = static_cast<int32_t>(factor);
        cells.MarkCellsUnsigned(1);
    }
    return invocation.Return(factor == 1);
}

// !GetPrime[n]
Error GetPrime(Invocation& invocation) {
    // A prime n is its own answer: 17 gives 17, 14 gives 17 as well. The candidate has 64 bits, so
    // counting up from just below 2^32 does not wrap to 0.
    int64_t candidate = invocation.UInt32(0);
    while (!IsSmallPrime(candidate)) ++candidate;
    return invocation.Return(static_cast<double>(candidate));
}

// !PrimeFact[n]
Error PrimeFact(Invocation& invocation) {
    // Raising the result to at least 1 turns a factor of 0 into 1, the same answer that a prime
    // gets.
    return invocation.Return(
        static_cast<double>(std::max<int64_t>(SmallestFactor(invocation.UInt32(0)), 1)));
}

constexpr SystemVariable kNumberVariables[] = {
    {SysVar::i, ImaginaryUnit}, {SysVar::INF, Infinity},      {SysVar::NaN, NotANumber},
    {SysVar::IsPrime, IsPrime}, {SysVar::GetPrime, GetPrime}, {SysVar::PrimeFact, PrimeFact},
    {SysVar::Fac, Fac},
};

}  // namespace

void RegisterNumberVariables() { RegisterSystemVariables(kNumberVariables); }

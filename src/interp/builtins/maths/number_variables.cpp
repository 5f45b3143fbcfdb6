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
Error ImaginaryUnit(Call& call) { return call.Return(kImaginaryUnit); }

// !INF
Error Infinity(Call& call) { return call.Return(std::numeric_limits<double>::infinity()); }

// !NaN[payload]
Error NotANumber(Call& call) {
    constexpr uint64_t kQuietNaN = 0xFFF8000000000000;
    return call.Return(std::bit_cast<double>(kQuietNaN + call.UInt32(0)));
}

// !Fac[n]
Error Fac(Call& call) {
    constexpr uint32_t kLastMultiplied = 40;
    const uint32_t n = call.UInt32(0);
    if (n > kLastMultiplied) return call.Return(RealGamma(n + 1.0));
    double product = 1;
    for (uint32_t factor = 2; factor <= n; ++factor) product *= factor;
    return call.Return(product);
}

// !IsPrime[n]
Error IsPrime(Call& call) {
    const int64_t factor = SmallestFactor(call.UInt32(0));
    if (factor != 0) {
        ResultCells& cells = call.Cells();
        cells.results[0] = static_cast<int32_t>(factor);
        cells.MarkCellsUnsigned(1);
    }
    return call.Return(factor == 1);
}

// !GetPrime[n]
Error GetPrime(Call& call) {
    int64_t candidate = call.UInt32(0);
    while (!IsSmallPrime(candidate)) ++candidate;
    return call.Return(static_cast<double>(candidate));
}

// !PrimeFact[n]
Error PrimeFact(Call& call) {
    return call.Return(static_cast<double>(std::max<int64_t>(SmallestFactor(call.UInt32(0)), 1)));
}

constexpr SystemVariable kNumberVariables[] = {
    {SysVar::i, ImaginaryUnit}, {SysVar::INF, Infinity},      {SysVar::NaN, NotANumber},
    {SysVar::IsPrime, IsPrime}, {SysVar::GetPrime, GetPrime}, {SysVar::PrimeFact, PrimeFact},
    {SysVar::Fac, Fac},
};

}  // namespace

void RegisterNumberVariables() { RegisterSystemVariables(kNumberVariables); }

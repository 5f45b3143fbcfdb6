// The system variables that are numbers of mathematics: constants, and the primes of 32 bits.

#include <algorithm>
#include <bit>
#include <limits>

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

// !IsPrime[n]
Error IsPrime(Call& call) {
    const int64_t factor = SmallestFactor(call.UInt32(0));
    if (factor != 0) {
        g_ResultCells[0] = static_cast<int32_t>(factor);
        g_FileStatus &= ~1u;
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
};

}  // namespace

void RegisterNumberVariables() { RegisterSystemVariables(kNumberVariables); }

// HnFn, and the constants that the system variables give to any number of digits.
#include "algorithms/curves/operations.h"

#include <numbers>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/transcendental.h"
#include "algorithms/hn/values/named_operations.h"
#include "base/ascii.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/operands/hn_operands.h"
#include "platform/system/random.h"
#include "special/builtins.h"

namespace {

constexpr std::string_view kCurvePrefix = "Ec";

void SelectDefaultCurve() { g_Run.mainEval.curve = DefaultCurveState(); }

// HnFn hands over this function itself, not a word drawn in advance, so operations that need no
// random numbers cost no draw.
uint32_t DrawRandomWord() {
    uint8_t bytes[sizeof(uint32_t)] = {};
    VectRandom(bytes, ElemType::UInt32);
    return LoadUnaligned<uint32_t>(bytes);
}

// HnFn(name [, x, y, z, n])
Error HnFn(Invocation& invocation) {
    const std::string name = invocation.Text(0);
    return ReturnHn(invocation, [&] {
        const HnFnArguments in{FetchHnOperand(invocation.Given(1)),
                               FetchHnOperand(invocation.Given(2)),
                               FetchHnOperand(invocation.Given(3)),
                               invocation.Int(4),
                               DrawRandomWord,
                               invocation.Has(1)};
        // The prefix is matched without regard to case and cut off, so "EcXyz" goes on as "Xyz".
        // These operations work on the curve held by the calling evaluation, which is passed along
        // with the operands.
        if (StartsWithNoCase(name, kCurvePrefix)) {
            return EccOperation(invocation.context.eval->curve, name.substr(kCurvePrefix.size()),
                                in.x, in.y, in.z);
        }
        auto result = ::HnFn(name, in);
        // An empty result stands for a name that HnFn does not know. The failure has to leave the
        // lambda, because the next line dereferences the result.
        if (!result) FailHnComputation(Error::UndefinedFunction);
        return *std::move(result);
    });
}

// A positive argument counts decimal digits, a negative one limbs.
int64_t RequestedLimbs(const Invocation& invocation) {
    // Held in 64 bits, so that even the lowest 32-bit value can be negated. -3 gives 3 limbs, and
    // 0 stays 0, which Pi and Euler answer with a plain double.
    const int64_t n = invocation.Int(0);
    return n > 0 ? LimbsForDigits(n) : -n;
}

// !pi[precision]
Error Pi(Invocation& invocation) {
    const int64_t limbs = RequestedLimbs(invocation);
    if (limbs == 0) return invocation.Return(std::numbers::pi);
    return ReturnHn(invocation, [&] { return HnValue{HnPi(limbs), limbs + 1}; });
}

// !e[precision]
Error Euler(Invocation& invocation) {
    const int64_t limbs = RequestedLimbs(invocation);
    if (limbs == 0) return invocation.Return(std::numbers::e);
    return ReturnHn(invocation, [&] { return HnValue{HnExp(HnNumber::One(), limbs), limbs}; });
}

// !Limbs[digits]
Error Limbs(Invocation& invocation) {
    // A negative count is taken as 0 here, while for pi and e it counts limbs.
    return invocation.Return(static_cast<double>(LimbsForDigits(std::max(invocation.Int(0), 0))));
}

// !SPi[digits]
Error SPi(Invocation& invocation) {
    constexpr int32_t kMaxDigits = 100000;
    constexpr int32_t kDigitsInstead = 15000;
    const int32_t count = invocation.Int(0);
    // A count beyond the limit in either direction is replaced, not clamped: 200000 and -200000
    // both ask for 15000. Counts within it reach PiDigits with their sign.
    const bool inRange = count >= -kMaxDigits && count <= kMaxDigits;
    std::string digits;
    RETURN_IF_FAILED(ComputeHn([&] { digits = PiDigits(inRange ? count : kDigitsInstead); }));
    return invocation.ReturnText(digits);
}

constexpr Builtin kHnOperationBuiltins[] = {
    {Command::HnFn, HnFn},
};

constexpr SystemVariable kHnVariables[] = {
    {SysVar::e, Euler},
    {SysVar::Limbs, Limbs},
    {SysVar::pi, Pi},
    {SysVar::SPi, SPi},
};

}  // namespace

void RegisterHnOperationBuiltins() {
    RegisterBuiltins(kHnOperationBuiltins);
    RegisterSystemVariables(kHnVariables);
    // Selected once now and again at each run start, so that a curve chosen in one run does not
    // carry over into the next.
    SelectDefaultCurve();
    g_Lifecycle.runStart.Add(SelectDefaultCurve);
}

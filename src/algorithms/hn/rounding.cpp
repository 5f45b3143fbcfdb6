/*
 * Shortens numbers by dropping low limbs. The other rounding functions turn their limit into an
 * exponent and leave the work to HnRoundToExp, which decides from the dropped limbs whether the
 * magnitude grows by one unit. HnCompact uses the same path, but picks an exponent that drops only
 * zero limbs.
 */
#include "algorithms/hn/rounding.h"

#include <algorithm>

namespace {

bool RoundsAwayFromZero(const HnNumber& x, int64_t dropped, HnRounding mode) {
    const bool inexact = !x.IsZero() && x.mantissa.LowZeroLimbs() < dropped;
    switch (mode) {
        // The highest dropped bit alone decides: it is set exactly when the dropped part is at
        // least half a unit.
        case HnRounding::Nearest: return x.mantissa.Bit(dropped * kLimbBits - 1);
        case HnRounding::Floor: return inexact && x.negative;
        case HnRounding::Ceiling: return inexact && !x.negative;
        case HnRounding::TowardZero: break;
    }
    return false;
}

}  // namespace

HnNumber HnRoundToExp(HnNumber x, int64_t exponent, HnRounding mode) {
    if (x.IsSpecial() || exponent <= x.exponent) return x;
    Natural kept = x.InUnitsOf(exponent);
    // The carry can add a limb: 0xFFFFFFFF with a half below it, cut to one limb, becomes 2^32 and
    // has two.
    if (RoundsAwayFromZero(x, exponent - x.exponent, mode)) kept += Natural(1);
    return HnNumber::Make(std::move(kept), exponent, x.negative);
}

HnNumber HnTruncateLimbs(HnNumber x, int64_t resolution, HnRounding mode) {
    if (resolution <= kExact) return x;
    const int64_t exponent = x.Top() - resolution;
    return HnRoundToExp(std::move(x), exponent, mode);
}

HnNumber HnRoundExpRes(HnNumber x, int64_t exponent, int64_t resolution) {
    if (x.IsSpecial()) return x;
    if (resolution > kExact) exponent = std::max(exponent, x.Top() - resolution);
    // No rounding up here: 0.75 at exponent 0 gives zero, where HnRoundToExp would give 1.
    if (exponent >= x.Top()) return {{}, x.exponent, x.negative};
    return HnRoundToExp(std::move(x), exponent);
}

HnNumber HnCompact(HnNumber x, int64_t keep) {
    if (x.IsSpecial() || (x.exponent == 0 && (keep == 0 || keep >= x.Count()))) return x;
    if (x.IsZero()) return {{}, 0, x.negative};
    int64_t exponent = x.exponent + x.mantissa.LowZeroLimbs();
    // Stops at the point, so 2^32 held as {0, 0, 1} with exponent -1 becomes {0, 1} with exponent
    // 0.
    if (x.exponent < 0) exponent = std::min<int64_t>(exponent, 0);
    return HnRoundToExp(std::move(x), exponent);
}

HnNumber HnFinish(HnNumber x, int64_t resolution) {
    x = HnTruncateLimbs(std::move(x), resolution);
    return x.exponent < 0 ? HnCompact(std::move(x)) : x;
}

HnNumber HnFraction(const HnNumber& x) {
    if (x.IsNaN()) return x;
    if (x.exponent >= 0) return {};
    return {x.mantissa.LowLimbs(-int64_t{x.exponent}), x.exponent, x.negative};
}

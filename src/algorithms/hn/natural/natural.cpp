/*
 * Implements the basic operations on a number held as a vector of limbs, lowest first. Results
 * that may have zero limbs at the top pass through Trim, directly or in the constructor;
 * comparison, Size and TopLimb depend on that. Operations that can lengthen a number by a large
 * shift call RequireLimbs before they allocate.
 */
#include "algorithms/hn/natural/natural.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "algorithms/hn/computation.h"

Natural::Natural(uint64_t value)
    : Natural(std::vector{static_cast<Limb>(value), static_cast<Limb>(value >> kLimbBits)}) {}

Natural::Natural(std::vector<Limb> limbs) : limbs_(std::move(limbs)) { Trim(); }

void Natural::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int64_t Natural::BitLength() const {
    // Zero needs its own case: its top limb reads as 0 with 32 leading zeros, which would give
    // -32.
    return IsZero() ? 0 : Size() * kLimbBits - std::countl_zero(TopLimb());
}

int64_t Natural::LowZeroLimbs() const {
    return std::ranges::find_if(limbs_, [](Limb limb) { return limb != 0; }) - limbs_.begin();
}

int64_t Natural::LowZeroBits() const {
    const int64_t limbs = LowZeroLimbs();
    return IsZero() ? 0 : limbs * kLimbBits + std::countr_zero(limbs_[limbs]);
}

uint64_t Natural::Top64Bits() const {
    // The third limb supplies the bits that the shift moves up into the second. In short numbers
    // the missing limbs read as zero.
    Limb top[] = {(*this)[Size() - 3], (*this)[Size() - 2], TopLimb()};
    LimbsShl(top, std::countl_zero(TopLimb()));
    return uint64_t{top[2]} << kLimbBits | top[1];
}

double Natural::Log10(int64_t exponent) const {
    // The top limb with the lower bits as its fraction, so that no length overflows the double.
    // For 2^40 this is 256, and 2.408 + 9.633 gives 12.041.
    const double top =
        std::ldexp(static_cast<double>(Top64Bits()), -kLimbBits - std::countl_zero(TopLimb()));
    return std::log10(top) + static_cast<double>(Size() - 1 + exponent) * kDigitsPerLimb;
}

Natural Natural::LowLimbs(int64_t count) const {
    return Natural(Limbs().first(std::min(count, Size())));
}

Natural Natural::ShiftedByLimbs(int64_t count) const {
    // This covers shifts that drop every limb, for which the subspan below would start past the
    // end.
    if (IsZero() || count <= -Size()) return {};
    if (count <= 0) return Natural(Limbs().subspan(-count));
    RequireLimbs(Size() + count);
    std::vector<Limb> shifted(Size() + count);
    std::ranges::copy(limbs_, shifted.begin() + count);
    return Natural(std::move(shifted));
}

Natural& Natural::operator+=(const Natural& other) {
    if (Size() < other.Size()) limbs_.resize(other.Size());
    // The sum of two numbers of n limbs is below 2 * 2^(32n), so the carry is at most 1.
    if (LimbsAddInPlace(limbs_, other.limbs_)) limbs_.push_back(1);
    return *this;
}

Natural& Natural::operator-=(const Natural& smaller) {
    // The caller ensures that the other number is not larger; nothing here checks it.
    LimbsSubInPlace(limbs_, smaller.limbs_);
    Trim();
    return *this;
}

Natural operator<<(const Natural& x, int64_t bits) {
    if (x.IsZero()) return {};
    const auto [limbs, rest] = SplitBitCount(bits);
    RequireLimbs(x.Size() + limbs);
    // One more limb takes the bits that leave the top; if there are none, the constructor trims
    // it.
    std::vector<Limb> shifted(x.Size() + limbs + 1);
    shifted.back() = LimbsShlTo(LimbSpan(shifted).subspan(limbs), x.Limbs(), rest);
    return Natural(std::move(shifted));
}

Natural operator>>(const Natural& x, int64_t bits) {
    const auto [limbs, rest] = SplitBitCount(bits);
    if (limbs >= x.Size()) return {};
    std::vector<Limb> shifted(x.Limbs().begin() + limbs, x.Limbs().end());
    LimbsShr(shifted, rest);
    return Natural(std::move(shifted));
}

Natural CombineBits(BitOperator op, const Natural& a, const Natural& b) {
    // And and Xor can clear the top limbs, so the result has to be trimmed as well.
    std::vector<Limb> result(std::max(a.Size(), b.Size()));
    switch (op) {
        case BitOperator::And: LimbsAnd(result, a.Limbs(), b.Limbs()); break;
        case BitOperator::Or: LimbsOr(result, a.Limbs(), b.Limbs()); break;
        case BitOperator::Xor: LimbsXor(result, a.Limbs(), b.Limbs()); break;
    }
    return Natural(std::move(result));
}

/*
 * Divides natural numbers by one of two methods that give the same result. Divide picks by the
 * length of the divisor: HnLongDivide finds one quotient limb after another, while PreparedDivisor
 * multiplies by a reciprocal and corrects the small error. Reciprocal itself starts from a long
 * division and doubles its precision at each level of recursion. A PreparedDivisor can be kept and
 * used again, which spares the cost of the reciprocal.
 */
#include "algorithms/hn/natural/division.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/tuning.h"

namespace {

constexpr uint64_t kMaxLimb = std::numeric_limits<Limb>::max();
constexpr size_t kStepsPerCheckpoint = 128;

// Up to this length, Newton's iteration starts from a long division.
constexpr int64_t kShortReciprocal = 16;

// The next quotient limb from the top three limbs of the window; at most one too large.
Limb EstimateQuotientLimb(LimbView window, LimbView divisor) {
    // The divisor needs two limbs or more and its highest bit set. In base ten, window 450 and
    // divisor 59 start at 45 / 5 = 9 with rest 0; 81 > 0 lowers it to 8 with rest 5, 72 > 50 to 7
    // with rest 10, which ends the loop.
    const size_t n = divisor.size();
    const uint64_t top = uint64_t{window[n]} << kLimbBits | window[n - 1];
    // When the top limbs of window and divisor are equal, the plain quotient would not fit in a
    // limb.
    uint64_t estimate = std::min(top / divisor[n - 1], kMaxLimb);
    uint64_t rest = top - estimate * divisor[n - 1];
    while (rest <= kMaxLimb && estimate * divisor[n - 2] > (rest << kLimbBits | window[n - 2])) {
        --estimate;
        rest += divisor[n - 1];
    }
    return static_cast<Limb>(estimate);
}

// window -= divisor * factor; returns whether that went below zero.
bool SubtractMultiple(LimbSpan window, LimbView divisor, Limb factor) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < divisor.size(); ++i) {
        const uint64_t product = uint64_t{divisor[i]} * factor + borrow;
        // The borrow stays below 2^32, so the next product plus borrow cannot overflow 64 bits.
        borrow = (product >> kLimbBits) + (window[i] < static_cast<Limb>(product) ? 1 : 0);
        window[i] -= static_cast<Limb>(product);
    }
    return __builtin_sub_overflow(window.back(), borrow, &window.back());
}

// Knuth's algorithm D. The dividend is not smaller than the divisor.
NaturalDivision HnLongDivide(const Natural& dividend, const Natural& divisor) {
    if (divisor.Size() == 1) {
        std::vector<Limb> quotient(dividend.Limbs().begin(), dividend.Limbs().end());
        const Limb remainder = LimbsDivSmall(quotient, divisor[0]);
        return {Natural(std::move(quotient)), Natural(remainder)};
    }
    // Scaling both numbers leaves the quotient unchanged and sets the divisor's top bit, on which
    // the estimate relies.
    const int shift = std::countl_zero(divisor.TopLimb());
    const Natural scaled = divisor << shift;
    // The extra limb takes the bits shifted out and gives the first window its top limb.
    std::vector<Limb> rest(dividend.Size() + 1);
    rest.back() = LimbsShlTo(rest, dividend.Limbs(), shift);

    std::vector<Limb> quotient(rest.size() - scaled.Size());
    for (size_t i = quotient.size(); i-- > 0;) {
        if ((i + 1) % kStepsPerCheckpoint == 0) HnCheckpoint();
        const LimbSpan window = LimbSpan(rest).subspan(i, scaled.Size() + 1);
        quotient[i] = EstimateQuotientLimb(window, scaled.Limbs());
        if (SubtractMultiple(window, scaled.Limbs(), quotient[i])) {
            // The estimate was one too large. Adding the divisor back carries out of the window,
            // which cancels the borrow, so that carry is dropped.
            LimbsAddInPlace(window, scaled.Limbs());
            --quotient[i];
        }
    }
    // What is left is the remainder times 2^shift, and it is smaller than the scaled divisor.
    rest.resize(scaled.Size());
    LimbsShr(rest, shift);
    return {Natural(std::move(quotient)), Natural(std::move(rest))};
}

// B^(x.Size() + limbs) / x with B = 2^32, off by a few units at most.
Natural Reciprocal(const Natural& x, int64_t limbs) {
    // Limbs below the wanted precision are dropped. The result keeps its scale, because the power
    // of B is counted from the shortened length.
    const Natural top = x.ShiftedByLimbs(std::min<int64_t>(limbs + 2 - x.Size(), 0));
    if (limbs <= kShortReciprocal) {
        return HnLongDivide(Natural(1).ShiftedByLimbs(top.Size() + limbs), top).quotient;
    }
    // One step of r = 2 r - x r^2.
    const int64_t known = limbs / 2 + 2;
    // Half the limbs and two spare ones are enough, as a step doubles the correct ones: 40 limbs
    // need 22, those need 13, and 13 come from long division.
    const Natural r = Reciprocal(top, known);
    return (r + r).ShiftedByLimbs(limbs - known) -
           (top * (r * r)).ShiftedByLimbs(limbs - 2 * known - top.Size());
}

}  // namespace

Limb LimbsDivSmall(LimbSpan limbs, Limb divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs.size(); i-- > 0;) {
        // The remainder is below the divisor, so each quotient fits in a limb.
        const uint64_t window = remainder << kLimbBits | limbs[i];
        limbs[i] = static_cast<Limb>(window / divisor);
        remainder = window % divisor;
    }
    return static_cast<Limb>(remainder);
}

NaturalDivision Divide(const Natural& dividend, const Natural& divisor) {
    // This also keeps the difference of the lengths below from being negative.
    if (dividend < divisor) return {{}, dividend};
    if (divisor.Size() <= g_HnTuning.newtonDivThreshold) return HnLongDivide(dividend, divisor);
    return PreparedDivisor(divisor, dividend.Size() - divisor.Size()).Divide(dividend);
}

Natural operator/(const Natural& a, const Natural& b) { return Divide(a, b).quotient; }
Natural operator%(const Natural& a, const Natural& b) { return Divide(a, b).remainder; }

// The reciprocal is taken from the member, as the parameter has been moved from by then.
PreparedDivisor::PreparedDivisor(Natural divisor, int64_t quotientLimbs)
    : divisor_(std::move(divisor)),
      quotientLimbs_(quotientLimbs),
      reciprocal_(Reciprocal(divisor_, quotientLimbs)) {}

NaturalDivision PreparedDivisor::Divide(const Natural& dividend) const {
    // The lowest limbs of the dividend hardly affect the quotient. Leaving them out shortens the
    // product, and the loops below make up for the error.
    const Natural top = dividend.ShiftedByLimbs(1 - divisor_.Size());
    Natural quotient = (top * reciprocal_).ShiftedByLimbs(-quotientLimbs_ - 1);
    Natural product = quotient * divisor_;
    // A quotient that is too large must be lowered before the subtraction, since a Natural cannot
    // be negative.
    for (; product > dividend; product -= divisor_) quotient -= Natural(1);
    Natural remainder = dividend - product;
    for (; remainder >= divisor_; remainder -= divisor_) quotient += Natural(1);
    return {std::move(quotient), std::move(remainder)};
}

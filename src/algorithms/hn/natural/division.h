// Quotient and remainder of natural numbers, exact by either method: long division, or for long
// divisors a multiplication by the reciprocal, which Newton's iteration finds.
#pragma once

#include "algorithms/hn/natural/natural.h"

struct NaturalDivision {
    Natural quotient;
    Natural remainder;
};

// The divisor is not zero.
NaturalDivision Divide(const Natural& dividend, const Natural& divisor);

// Divides in place and returns the remainder.
Limb LimbsDivSmall(LimbSpan limbs, Limb divisor);

// A divisor together with its reciprocal, for dividing by it many times.
class PreparedDivisor {
public:
    // No dividend may be more than quotientLimbs longer than the divisor.
    PreparedDivisor(Natural divisor, int64_t quotientLimbs);

    NaturalDivision Divide(const Natural& dividend) const;

private:
    Natural divisor_;
    int64_t quotientLimbs_;
    Natural reciprocal_;
};

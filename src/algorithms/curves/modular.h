// Arithmetic modulo a natural number that is not zero.
#pragma once

#include "algorithms/hn/natural/natural.h"
#include "base/flags.h"

// The option word of the curve operations. The ways to reduce differ in speed alone.
enum class EccOption : int32_t {
    FixedLadder = 0x02,  // A point multiplication takes as many steps for every scalar.
    AlwaysDivide = 0x04,
    AlwaysFold = 0x08,     // Wins over AlwaysDivide.
    BitwiseReduce = 0x10,  // Shift and subtract; wins over both.
};
DECLARE_FLAGS(EccOption);

class Modulus {
public:
    // Fails with Error::BadParameters for zero.
    explicit Modulus(Natural m, Flags<EccOption> options = {});

    const Natural& Value() const { return m_; }

    Natural Reduce(Natural x) const;
    Natural Mul(const Natural& a, const Natural& b) const { return Reduce(a * b); }
    Natural Square(const Natural& x) const { return Mul(x, x); }

    // These two take residues that are reduced already.
    Natural Add(Natural a, const Natural& b) const;
    Natural Sub(Natural a, const Natural& b) const;

    // Zero where there is none.
    Natural Inverse(const Natural& x) const;

    // For a prime that is 3 modulo 4. Zero where x is no square.
    Natural Sqrt(const Natural& x) const;

    // For any odd prime, by the method of Tonelli and Shanks. Zero where x is no square.
    Natural SqrtForAnyPrime(const Natural& x) const;

private:
    enum class Method { Divide, Fold, Bitwise };

    Natural Fold(Natural x) const;
    Natural ShiftAndSubtract(Natural x) const;

    Natural m_;
    Natural gap_;  // From m up to the next power of two.
    Method method_;
};

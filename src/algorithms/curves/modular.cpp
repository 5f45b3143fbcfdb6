/*
 * Computes residues modulo m, with the way to reduce chosen once in the constructor. Products pass
 * through Reduce, which dispatches to folding, bitwise subtraction or division, while Add and Sub
 * correct by m at most once. Inverse and the square roots build on these.
 */
#include "algorithms/curves/modular.h"

#include <utility>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/division.h"
#include "algorithms/hn/natural/powers.h"

Modulus::Modulus(Natural m, Flags<EccOption> options) : m_(std::move(m)) {
    if (m_.IsZero()) FailHnComputation(Error::BadParameters);
    gap_ = (Natural(1) << m_.BitLength()) - m_;
    // Folding pays while m lies close below a power of two. The gap of secp256k1 has 33 bits
    // against a limit of 192, so it folds; that of secp256r1 has 224, so it divides.
    const bool foldsFast = gap_.BitLength() <= 3 * m_.BitLength() / 4;
    const bool fold =
        options.Has(EccOption::AlwaysFold) || (foldsFast && !options.Has(EccOption::AlwaysDivide));
    method_ = options.Has(EccOption::BitwiseReduce) ? Method::Bitwise
              : fold                                ? Method::Fold
                                                    : Method::Divide;
}

Natural Modulus::Reduce(Natural x) const {
    switch (method_) {
        case Method::Fold: return Fold(std::move(x));
        case Method::Bitwise: return ShiftAndSubtract(std::move(x));
        case Method::Divide: break;
    }
    return x % m_;
}

// With m = 2^bits - gap, everything above the low bits counts as that many gaps.
Natural Modulus::Fold(Natural x) const {
    const int64_t bits = m_.BitLength();
    // For m = 13, with 4 bits and a gap of 3, 100 = 6 * 16 + 4 becomes 4 + 18 = 22, then 6 + 3 =
    // 9.
    while (x.BitLength() > bits) {
        const Natural high = x >> bits;
        x -= high << bits;
        x += high * gap_;
    }
    while (x >= m_) x -= m_;
    return x;
}

Natural Modulus::ShiftAndSubtract(Natural x) const {
    constexpr int kBitsPerCheckpoint = 1024;
    // Before each step x is below twice the shifted m, so one subtraction is enough. An x shorter
    // than m skips the loop.
    for (int64_t shift = x.BitLength() - m_.BitLength(); shift >= 0; --shift) {
        if ((shift + 1) % kBitsPerCheckpoint == 0) HnCheckpoint();
        if (const Natural multiple = m_ << shift; x >= multiple) x -= multiple;
    }
    return x;
}

Natural Modulus::Add(Natural a, const Natural& b) const {
    a += b;
    if (a >= m_) a -= m_;
    return a;
}

Natural Modulus::Sub(Natural a, const Natural& b) const {
    if (a < b) a += m_;
    return std::move(a) - b;
}

// Euclid's algorithm. The cofactors of x alternate in sign, so only their sizes are kept.
Natural Modulus::Inverse(const Natural& x) const {
    // For 3 modulo 7, one step leaves remainder 1 with factor 2 and a negative sign, so the
    // inverse is 7 - 2 = 5. A remainder of 0 means a common factor, or x = 0, and gives zero.
    Natural previous = m_;
    Natural current = x % m_;
    Natural previousFactor;
    Natural factor(1);
    bool negative = false;
    while (current > Natural(1)) {
        auto [quotient, remainder] = Divide(previous, current);
        previous = std::exchange(current, std::move(remainder));
        previousFactor = std::exchange(factor, previousFactor + quotient * factor);
        negative = !negative;
    }
    if (current.IsZero()) return {};
    return negative ? m_ - factor : factor;
}

Natural Modulus::Sqrt(const Natural& x) const {
    const Natural root = HnPowMod(x, (m_ + Natural(1)) >> 2, m_);
    // The power is a root only if x is a square, hence the check. x must be reduced, or it could
    // never equal the squared root.
    return Square(root) == x ? root : Natural();
}

Natural Modulus::SqrtForAnyPrime(const Natural& x) const {
    const Natural one(1);
    const Natural minusOne = m_ - one;
    const auto isSquare = [&](const Natural& y) { return HnPowMod(y, minusOne >> 1, m_) == one; };
    if (!isSquare(x)) return {};
    Natural nonSquare(2);
    while (isSquare(nonSquare)) nonSquare += one;

    // root^2 = x * error, and every round lowers the order of the error, a power of two.
    int64_t order = minusOne.LowZeroBits();
    const Natural odd = minusOne >> order;
    Natural root = HnPowMod(x, (odd + one) >> 1, m_);
    Natural error = HnPowMod(x, odd, m_);
    Natural generator = HnPowMod(nonSquare, odd, m_);
    while (error != one) {
        int64_t errorOrder = 0;
        for (Natural power = error; power != one; power = Square(power)) ++errorOrder;
        // Brings the generator to twice the error's order, so that its square cancels the top of
        // that order. For x = 2 modulo 17, root 2, error 2 and generator 3 give root 6 and error 1
        // in one round.
        for (; order > errorOrder + 1; --order) generator = Square(generator);
        root = Mul(root, generator);
        error = Mul(error, Square(generator));
    }
    return root;
}

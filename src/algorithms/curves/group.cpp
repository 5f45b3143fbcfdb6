/*
 * Adds and multiplies curve points and converts them to and from the compressed form. Points come
 * in as affine pairs, are worked on as Jacobian triples of reduced residues, and go back through
 * ToAffine, which needs the one modular inverse of the whole calculation. EccPointMult builds on
 * Sum and Double, and EccDecompress on EccModSqrt.
 */
#include "algorithms/curves/group.h"

#include "algorithms/hn/computation.h"

namespace {

constexpr int kPrefixBits = 8;
constexpr uint64_t kEvenPrefix = 2;

}  // namespace

// The reduction options count only for a prime that is not built in; the fixed ladder is honoured
// for either. field_ and a_ read curve_, so curve_ has to stay the first member.
CurveGroup::CurveGroup(EllipticCurve curve, Flags<EccOption> options)
    : curve_(std::move(curve)),
      field_(curve_.p, curve_.standardPrime ? Flags<EccOption>() : options),
      a_(field_.Reduce(curve_.A())),
      fixedLadder_(options.Has(EccOption::FixedLadder)) {}

CurveGroup::Jacobian CurveGroup::ToJacobian(const CurvePoint& point) const {
    if (point.IsInfinity()) return {};
    return {field_.Reduce(point.x), field_.Reduce(point.y), field_.Reduce(Natural(1))};
}

CurvePoint CurveGroup::ToAffine(const Jacobian& point) const {
    // Infinity needs no branch: the inverse of z = 0 is 0, which makes both coordinates 0.
    const Natural inverse = field_.Inverse(point.z);
    const Natural square = field_.Square(inverse);
    return {field_.Mul(point.x, square), field_.Mul(point.y, field_.Mul(square, inverse))};
}

CurveGroup::Jacobian CurveGroup::Double(const Jacobian& p) const {
    const Modulus& f = field_;
    const Natural yy = f.Square(p.y);
    const Natural s = f.Reduce((p.x * yy) << 2);
    const Natural slope = f.Reduce(p.x * p.x * Natural(3) + a_ * f.Square(f.Square(p.z)));
    const Natural x = f.Sub(f.Square(slope), f.Add(s, s));
    // The new z is 2yz, so infinity and points with y = 0 double to infinity by themselves.
    return {x, f.Sub(f.Mul(slope, f.Sub(s, x)), f.Reduce((yy * yy) << 3)), f.Mul(p.y + p.y, p.z)};
}

CurveGroup::Jacobian CurveGroup::Sum(const Jacobian& p, const Jacobian& q) const {
    if (p.z.IsZero()) return q;
    if (q.z.IsZero()) return p;
    const Modulus& f = field_;
    const Natural pzz = f.Square(p.z);
    const Natural qzz = f.Square(q.z);
    const Natural px = f.Mul(p.x, qzz);
    const Natural py = f.Mul(p.y, f.Mul(qzz, q.z));
    const Natural dx = f.Sub(f.Mul(q.x, pzz), px);
    const Natural dy = f.Sub(f.Mul(q.y, f.Mul(pzz, p.z)), py);
    // Equal x means the same point, for which the formula below would give z = 0, or opposite
    // points, whose sum is infinity.
    if (dx.IsZero()) return dy.IsZero() ? Double(p) : Jacobian{};

    const Natural dx2 = f.Square(dx);
    const Natural dx3 = f.Mul(dx2, dx);
    const Natural v = f.Mul(px, dx2);
    const Natural x = f.Sub(f.Sub(f.Square(dy), dx3), f.Add(v, v));
    return {x, f.Sub(f.Mul(dy, f.Sub(v, x)), f.Mul(py, dx3)), f.Mul(f.Mul(p.z, q.z), dx)};
}

CurvePoint CurveGroup::Add(const CurvePoint& p, const CurvePoint& q) const {
    return ToAffine(Sum(ToJacobian(p), ToJacobian(q)));
}

// The same multiple by a scalar of one bit more than the order has. That needs the true order,
// which a macro may not have given for a curve of its own.
Natural CurveGroup::EccScalarPrepare(const Natural& scalar) const {
    if (!fixedLadder_ || !curve_.standardGroup) return scalar;
    // With n = 11 (4 bits), 2 becomes 13, still 4 bits, and then 24 with 5 bits. With n = 13, 5
    // becomes 18, which has 5 bits at once.
    const Natural once = scalar % curve_.n + curve_.n;
    return once.BitLength() > curve_.n.BitLength() ? once : once + curve_.n;
}

// Montgomery's ladder: the two rungs always differ by the point.
CurvePoint CurveGroup::EccPointMult(const CurvePoint& point, const Natural& scalar) const {
    const Natural k = EccScalarPrepare(scalar);
    Jacobian rungs[] = {{}, ToJacobian(point)};
    for (int64_t i = k.BitLength(); i-- > 0;) {
        HnCheckpoint();
        const bool bit = k.Bit(i);
        // The sum comes first, as the doubling overwrites one of its inputs. For k = 5, bits 101,
        // the rungs go from (0, P) to (P, 2P), (2P, 3P) and (5P, 6P).
        rungs[!bit] = Sum(rungs[0], rungs[1]);
        rungs[bit] = Double(rungs[bit]);
    }
    return ToAffine(rungs[0]);
}

// Of the built-in primes, only that of secp224r1 is 1 modulo 4.
Natural CurveGroup::EccModSqrt(const Natural& x) const {
    // A prime set by hand goes to Sqrt whatever its remainder, so it has to be 3 modulo 4.
    return curve_.standardPrime && !curve_.p.Bit(1) ? field_.SqrtForAnyPrime(x) : field_.Sqrt(x);
}

CurvePoint CurveGroup::EccDecompress(const Natural& compressed) const {
    const Natural x = (compressed >> kPrefixBits).LowLimbs(curve_.words);
    const Natural y = EccModSqrt(field_.Reduce((field_.Square(x) + a_) * x + curve_.b));
    // As p is odd, y and p - y differ in parity: for p = 23, a root of 9 serves the odd form and
    // 14 the even one.
    return {x, y.IsOdd() == compressed.IsOdd() ? y : curve_.p - y};
}

Natural EccCompress(const CurvePoint& point) {
    return (point.x << kPrefixBits) + Natural(kEvenPrefix + (point.y.IsOdd() ? 1 : 0));
}

// The group of a curve's points: sums, multiples and the compressed form.
//
// Nothing checks that a point lies on the curve, and nothing here runs in constant time.
#pragma once

#include "algorithms/curves/curve.h"
#include "algorithms/curves/modular.h"

class CurveGroup {
public:
    // Fails with Error::BadParameters while the curve has no prime.
    CurveGroup(EllipticCurve curve, Flags<EccOption> options);

    CurvePoint Add(const CurvePoint& p, const CurvePoint& q) const;
    CurvePoint EccPointMult(const CurvePoint& point, const Natural& scalar) const;

    // Zero where x is no square modulo p.
    Natural EccModSqrt(const Natural& x) const;

    // Where no point has that x, y is 0 for the even and p for the odd form.
    CurvePoint EccDecompress(const Natural& compressed) const;

private:
    // The point (x / z^2, y / z^3); sums need no division in this form. z is 0 at infinity.
    struct Jacobian {
        Natural x;
        Natural y;
        Natural z;
    };

    Jacobian ToJacobian(const CurvePoint& point) const;
    CurvePoint ToAffine(const Jacobian& point) const;
    Jacobian Sum(const Jacobian& p, const Jacobian& q) const;
    Jacobian Double(const Jacobian& p) const;
    Natural EccScalarPrepare(const Natural& scalar) const;

    EllipticCurve curve_;
    Modulus field_;
    Natural a_;
    bool fixedLadder_;
};

// x * 256 + 2, plus 1 for an odd y.
Natural EccCompress(const CurvePoint& point);

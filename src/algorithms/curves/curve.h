// An elliptic curve y^2 = x^3 + a x + b over the integers modulo a prime p, and the five curves
// of SEC 2 that are built in.
#pragma once

#include <cstdint>
#include <optional>

#include "algorithms/hn/natural/natural.h"

// (0, 0) stands for the point at infinity.
struct CurvePoint {
    Natural x;
    Natural y;

    bool IsInfinity() const { return x.IsZero() && y.IsZero(); }
};

struct EllipticCurve {
    static constexpr int kMaxWords = 64;

    int words = 0;  // The limbs of a coordinate.
    Natural p;
    Natural n;  // The order of g.
    CurvePoint g;
    Natural b;
    int32_t smallA = 0;
    Natural largeA;  // Counts only while smallA is 0.

    bool standardPrime = false;  // p is still that of a built-in curve.
    bool standardGroup = false;  // So are the others, and n is the order of every point.

    Natural A() const;
};

// 2 or 160: secp160r1; 3 or 192: secp192r1; 4 or 224: secp224r1; 5 or 256: secp256r1;
// 6, 107 or 257: secp256k1.
std::optional<EllipticCurve> BuiltInCurve(int64_t code);

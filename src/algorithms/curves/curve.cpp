/*
 * Holds the constants of the built-in curves as hexadecimal text and turns them into an
 * EllipticCurve on request. BuiltInCurve looks a code up in the table and parses the digits anew
 * on each call, so every caller owns a curve that it may change. A() gives the coefficient a as a
 * natural number, from whichever of its two fields counts.
 */
#include "algorithms/curves/curve.h"

#include <algorithm>
#include <string_view>

#include "algorithms/hn/natural/digits.h"

namespace {

struct CurveConstants {
    std::initializer_list<int> codes;
    int32_t a;
    std::string_view p, n, x, y, b;
};

// No code may stand in two entries, as the first match wins. Leading zeros of a number can be left
// out, as in the b of secp256k1.
const CurveConstants kCurves[] = {
    // secp160r1
    {.codes = {2, 160},
     .a = -3,
     .p = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF7FFFFFFF",
     .n = "100000000000000000001F4C8F927AED3CA752257",
     .x = "4A96B5688EF573284664698968C38BB913CBFC82",
     .y = "23A628553168947D59DCC912042351377AC5FB32",
     .b = "1C97BEFC54BD7A8B65ACF89F81D4D4ADC565FA45"},
    // secp192r1
    {.codes = {3, 192},
     .a = -3,
     .p = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFFFFFFFFFFFF",
     .n = "FFFFFFFFFFFFFFFFFFFFFFFF99DEF836146BC9B1B4D22831",
     .x = "188DA80EB03090F67CBF20EB43A18800F4FF0AFD82FF1012",
     .y = "7192B95FFC8DA78631011ED6B24CDD573F977A11E794811",
     .b = "64210519E59C80E70FA7E9AB72243049FEB8DEECC146B9B1"},
    // secp224r1
    {.codes = {4, 224},
     .a = -3,
     .p = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000000000000000000001",
     .n = "FFFFFFFFFFFFFFFFFFFFFFFFFFFF16A2E0B8F03E13DD29455C5C2A3D",
     .x = "B70E0CBD6BB4BF7F321390B94A03C1D356C21122343280D6115C1D21",
     .y = "BD376388B5F723FB4C22DFE6CD4375A05A07476444D5819985007E34",
     .b = "B4050A850C04B3ABF54132565044B0B7D7BFD8BA270B39432355FFB4"},
    // secp256r1
    {.codes = {5, 256},
     .a = -3,
     .p = "FFFFFFFF00000001000000000000000000000000FFFFFFFFFFFFFFFFFFFFFFFF",
     .n = "FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551",
     .x = "6B17D1F2E12C4247F8BCE6E563A440F277037D812DEB33A0F4A13945D898C296",
     .y = "4FE342E2FE1A7F9B8EE7EB4A7C0F9E162BCE33576B315ECECBB6406837BF51F5",
     .b = "5AC635D8AA3A93E7B3EBBD55769886BC651D06B0CC53B0F63BCE3C3E27D2604B"},
    // secp256k1
    {.codes = {6, 'k', 257},
     .a = 0,
     .p = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFC2F",
     .n = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141",
     .x = "79BE667EF9DCBBAC55A06295CE870B07029BFCDB2DCE28D959F2815B16F81798",
     .y = "483ADA7726A3C4655DA4FBFC0E1108A8FD17B448A68554199C47D08FFB10D4B8",
     .b = "7"},
};

}  // namespace

Natural EllipticCurve::A() const {
    if (smallA == 0) return largeA;
    const Natural magnitude(std::abs(int64_t{smallA}));
    // A negative a becomes its residue: -3 modulo 23 gives 20. Without a prime there is nothing to
    // reduce by, so the bare magnitude comes back. A positive a is not reduced here; CurveGroup
    // does that.
    return smallA > 0 || p.IsZero() ? magnitude : p - magnitude % p;
}

std::optional<EllipticCurve> BuiltInCurve(int64_t code) {
    for (const CurveConstants& curve : kCurves) {
        if (std::ranges::count(curve.codes, code) == 0) continue;
        const Natural p = FromHexDigits(curve.p);
        // The size comes from p and not from n, which has 161 bits for secp160r1. The large a
        // stays zero, and that is what A() returns for secp256k1, whose small a is 0.
        return EllipticCurve{.words = static_cast<int>(p.Size()),
                             .p = p,
                             .n = FromHexDigits(curve.n),
                             .g = {FromHexDigits(curve.x), FromHexDigits(curve.y)},
                             .b = FromHexDigits(curve.b),
                             .smallA = curve.a,
                             .standardPrime = true,
                             .standardGroup = true};
    }
    return std::nullopt;
}

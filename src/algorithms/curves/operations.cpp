/*
 * Runs a named curve or modular operation on operands that may be Hn values or letter codes.
 * EccOperation passes GET and SET on to the parameter functions. For the rest it resolves the
 * three operands against the current curve, bundles them with a copy of the state in a Request,
 * and calls the function that FindOperation picks. In the modular operations the last operand used
 * is the modulus, whose length limits the others where CutTo is applied.
 */
#include "algorithms/curves/operations.h"

#include "algorithms/curves/group.h"
#include "algorithms/hn/computation.h"
#include "base/ascii.h"

namespace {

struct Operand {
    Natural value;
    int64_t words;  // A modulus cuts the other operands to this length.
    bool isCurvePrime = false;
};

Operand EccPrepareOperand(const CurveState& state, const HnOperand& operand, bool first) {
    const EllipticCurve& curve = state.curve;
    if (const auto* hn = std::get_if<HnValue>(&operand)) {
        const Natural value = EccMagnitude(*hn);
        return {value, value.Size()};
    }
    const int32_t code = HnOperandInt(operand);
    // The length is that of the longer of n and p, so a short order does not cut operands that
    // have the size of a coordinate.
    if (code == 'n' || code == 'N') return {curve.n, std::max(curve.n.Size(), curve.p.Size())};
    // Both cases of the letter mean the packed point here, whereas for EccGetParam the capital
    // means the compressed one.
    if (code == 'g' || code == 'G') return {state.Pack(curve.g), 2 * curve.words};
    if (first && code != 'p' && code != 'P') FailHnComputation(Error::BadParameters);
    return {curve.p, curve.words, true};
}

// The state is a copy, because a long operation lets macros run that may select another curve.
struct Request {
    CurveState state;
    Operand x;
    Operand y;
    Operand z;

    CurveGroup Group() const { return {state.curve, state.options}; }
    Modulus Modulo(const Operand& m) const { return Modulus(m.value, state.options); }

    CurvePoint Point(const Operand& operand) const {
        // A value no longer than one coordinate has no y part. Add and Neg therefore refuse 0, the
        // point at infinity, while Mul unpacks without this check and accepts it.
        if (operand.words <= state.curve.words) FailHnComputation(Error::BadParameters);
        return state.Unpack(operand.value);
    }
};

Natural CutTo(const Operand& modulus, const Operand& x) {
    if (modulus.value.IsZero()) FailHnComputation(Error::BadParameters);
    return x.value.LowLimbs(modulus.words);
}

// a - b, plus m when that is negative, within the words of m.
Natural Difference(const Natural& a, const Natural& b, const Operand& m) {
    if (a >= b) return a - b;
    // The extra limb on top keeps the intermediate result from going below zero. With m = 7, 1 - 5
    // gives 3; if b exceeds a + m, the result wraps within the words of m.
    return (Natural(1).ShiftedByLimbs(m.words) + a + m.value - b).LowLimbs(m.words);
}

Natural Mul(const Request& in) {
    return in.state.Pack(in.Group().EccPointMult(in.state.Unpack(in.x.value), in.y.value));
}

Natural Add(const Request& in) {
    return in.state.Pack(in.Group().Add(in.Point(in.x), in.Point(in.y)));
}

Natural Neg(const Request& in) {
    const CurvePoint point = in.Point(in.x);
    const Operand p{in.state.curve.p, in.state.curve.words};
    return in.state.Pack({point.x, Difference(p.value, point.y, p)});
}

Natural Compress(const Request& in) { return EccCompress(in.state.Unpack(in.x.value)); }
Natural Decompress(const Request& in) {
    return in.state.Pack(in.Group().EccDecompress(in.x.value));
}

Natural Sqrt(const Request& in) {
    return in.Group().EccModSqrt(in.x.value.LowLimbs(in.state.curve.words));
}

Natural Inv(const Request& in) { return in.Modulo(in.y).Inverse(CutTo(in.y, in.x)); }

// Modulo a built-in prime, x counts only up to the length of a product.
Natural Mod(const Request& in) {
    // The cut applies to p named by its letter or by default, not to the same number passed as an
    // Hn value.
    const bool cut = in.y.isCurvePrime && in.state.curve.standardPrime;
    return in.Modulo(in.y).Reduce(cut ? in.x.value.LowLimbs(2 * in.y.words) : in.x.value);
}

Natural ModX(const Request& in) {
    // Unlike Mod, this takes x at full length and disregards the bitwise option.
    return Modulus(in.y.value, in.state.options.Without(EccOption::BitwiseReduce))
        .Reduce(in.x.value);
}

Natural ModMul(const Request& in) {
    return in.Modulo(in.z).Mul(CutTo(in.z, in.x), CutTo(in.z, in.y));
}

Natural ModSqr(const Request& in) { return in.Modulo(in.y).Square(CutTo(in.y, in.x)); }

Natural ModAdd(const Request& in) {
    // The sum is reduced by one subtraction at most: modulo 7, 6 + 6 gives 5, but 13 + 13 gives
    // 19. Callers who want a residue pass residues.
    return in.Modulo(in.z).Add(CutTo(in.z, in.x), CutTo(in.z, in.y)).LowLimbs(in.z.words);
}

Natural ModSub(const Request& in) { return Difference(CutTo(in.z, in.x), CutTo(in.z, in.y), in.z); }

Natural ModNeg(const Request& in) {
    const Natural x = CutTo(in.y, in.x);
    // Zero is returned as it is, because the difference would be m itself and not 0.
    return x.IsZero() ? x : Difference(in.y.value, x, in.y);
}

using Operation = Natural (*)(const Request&);

constexpr std::pair<std::string_view, Operation> kOperations[] = {
    {"MUL", Mul},       {"Add", Add},       {"Neg", Neg},       {"Sqrt", Sqrt},
    {"INV", Inv},       {"MOD", Mod},       {"ModX", ModX},     {"ModMul", ModMul},
    {"ModSqr", ModSqr}, {"ModAdd", ModAdd}, {"ModSub", ModSub}, {"ModNeg", ModNeg},
};

Operation FindOperation(std::string_view name, const HnOperand& z) {
    if (StartsWithNoCase(name, "Decom")) return Decompress;
    // For this name z is a switch and not a modulus: 0 compresses, anything else decompresses.
    // Names that begin with "Decom" decompress whatever z is.
    if (EqualsNoCase(name, "Compr")) return HnOperandDouble(z) == 0 ? Compress : Decompress;
    for (const auto& [known, operation] : kOperations) {
        if (EqualsNoCase(name, known)) return operation;
    }
    FailHnComputation(Error::BadParameters);
}

}  // namespace

HnOperand EccOperation(CurveState& state, std::string_view name, const HnOperand& x,
                       const HnOperand& y, const HnOperand& z) {
    if (EqualsNoCase(name, "GET")) return EccGetParam(state, HnOperandInt(x));
    if (EqualsNoCase(name, "SET")) {
        EccSetParam(state, HnOperandInt(x), y, HnOperandInt(z));
        return HnValue{};
    }
    // All three operands are resolved even if the operation ignores some, so an unusable x fails
    // for every operation.
    const Request request{state, EccPrepareOperand(state, x, true),
                          EccPrepareOperand(state, y, false), EccPrepareOperand(state, z, false)};
    return HnValue{{FindOperation(name, z)(request)}};
}

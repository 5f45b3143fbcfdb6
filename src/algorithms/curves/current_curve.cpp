/*
 * Reads and changes the selected curve by parameter code, and packs points into single integers. A
 * code that selects a curve replaces the whole state, options included; ParameterOf turns the
 * others into a Parameter. Reading then wraps one field as an operand. Writing goes through
 * SetParameter, which deals with the size, the options and the small a, and from there to SetWords
 * for the fields made of words. It works on a copy that replaces the caller's state at the end, so
 * a failure half way changes nothing.
 */
#include "algorithms/curves/current_curve.h"

#include "algorithms/curves/group.h"
#include "algorithms/hn/computation.h"

namespace {

constexpr int32_t kFirstCurveCode = 160;
constexpr int32_t kLastCurveCode = 257;
constexpr int32_t kDefaultCurveCode = 256;
constexpr auto kDefaultOptions = Flags<EccOption>::FromBits(1);

enum class Parameter { Words, P, N, G, CompressedG, B, X, Y, A, SmallA, Options };

Parameter ParameterOf(int32_t code) {
    switch (code) {
        // clang-format off
        case 0: case 'w': case 'W':             return Parameter::Words;
        case 1: case 'p': case 'P':             return Parameter::P;
        case 2: case 'n': case 'N':             return Parameter::N;
        case 3: case 'g':                       return Parameter::G;
        case 'G':                               return Parameter::CompressedG;
        case 4: case 'b': case 'B':             return Parameter::B;
        case 'x': case 'X':                     return Parameter::X;
        case 'y': case 'Y':                     return Parameter::Y;
        case 'a':                               return Parameter::A;
        case 'A':                               return Parameter::SmallA;
        case 'f': case 'F': case 'o': case 'O': return Parameter::Options;
            // clang-format on
    }
    FailHnComputation(Error::BadParameters);
}

// Letter codes end at 122, below 160, so none of them selects a curve. The short curve codes work
// in negated form alone: 2 means the parameter n, while -2 selects secp160r1.
bool SelectsCurve(int32_t code) {
    return code < 0 || (code >= kFirstCurveCode && code <= kLastCurveCode);
}

CurveState EccSelectCurve(int32_t code) {
    // Widened first, because the lowest int32_t has no positive counterpart. Codes within the
    // range that no curve carries, such as 200, fail on the next line.
    auto curve = BuiltInCurve(std::abs(int64_t{code}));
    if (!curve) FailHnComputation(Error::BadParameters);
    return {*std::move(curve), kDefaultOptions};
}

void SetWords(CurveState& state, Parameter parameter, const Natural& value) {
    EllipticCurve& curve = state.curve;
    const Natural coordinate = value.LowLimbs(curve.words);
    switch (parameter) {
        case Parameter::P:
            curve.p = coordinate;
            // While this flag is set, CurveGroup ignores the reduction options and chooses the
            // square root for a built-in prime, so it has to fall with the old p.
            curve.standardPrime = false;
            break;
        // The order of a curve can be one bit longer than its prime.
        case Parameter::N: curve.n = value.LowLimbs(curve.words + 1); break;
        case Parameter::G: curve.g = state.Unpack(value); break;
        case Parameter::CompressedG:
            // Decompression computes modulo p with b, so both must be set before a compressed g.
            // An empty curve, where both are 0, fails here.
            if (curve.p <= curve.b) FailHnComputation(Error::BadParameters);
            curve.g = CurveGroup(curve, state.options).EccDecompress(value);
            break;
        case Parameter::B: curve.b = coordinate; break;
        case Parameter::X: curve.g.x = coordinate; break;
        case Parameter::Y: curve.g.y = coordinate; break;
        // A small a other than 0 takes precedence in A(), so without the reset a curve that had -3
        // would go on using it.
        default: curve.largeA = coordinate; curve.smallA = 0;
    }
    curve.standardGroup = false;
}

void SetParameter(CurveState& state, Parameter parameter, const HnOperand& value, int32_t words) {
    const auto* hn = std::get_if<HnValue>(&value);
    const bool validWords = words >= 1 && words <= EllipticCurve::kMaxWords;
    // With a new size, p, n, g, b and the large a are dropped, while the small a and the options
    // survive. This happens for every parameter code, not just Words, but a plain 0 as the value
    // never resizes.
    if (validWords && words != state.curve.words && (hn || HnOperandInt(value) != 0)) {
        state.curve = {.words = words, .smallA = state.curve.smallA};
    }

    if (parameter == Parameter::Options) {
        state.options = Flags<EccOption>::FromBits(HnOperandInt(value));
    } else if (parameter == Parameter::SmallA) {
        state.curve.smallA = HnOperandInt(value);
        state.curve.largeA = {};
        state.curve.standardGroup = false;
    } else if (parameter != Parameter::Words) {
        // A word count of 0 with an Hn value passes and changes nothing. A negative count, one
        // above 64 or a plain number as the value fails.
        if (!hn || (!validWords && words != 0)) FailHnComputation(Error::BadParameters);
        if (validWords) SetWords(state, parameter, EccMagnitude(*hn));
    }
}

}  // namespace

Natural CurveState::Pack(const CurvePoint& point) const {
    // With 8 words, y starts at limb 8. An x of more than that many limbs would run into y.
    return point.y.ShiftedByLimbs(curve.words) + point.x;
}

CurvePoint CurveState::Unpack(const Natural& pair) const {
    // Limbs above the two coordinates are dropped.
    return {pair.LowLimbs(curve.words), pair.ShiftedByLimbs(-curve.words).LowLimbs(curve.words)};
}

CurveState DefaultCurveState() { return EccSelectCurve(kDefaultCurveCode); }

HnOperand EccGetParam(CurveState& state, int32_t code) {
    if (SelectsCurve(code)) {
        state = EccSelectCurve(code);
        return HnValue{};
    }
    const EllipticCurve& curve = state.curve;
    const auto number = [](int32_t value) { return PlainNumber{static_cast<double>(value)}; };
    switch (ParameterOf(code)) {
        case Parameter::P: return HnValue{{curve.p}};
        case Parameter::N: return HnValue{{curve.n}};
        case Parameter::G: return HnValue{{state.Pack(curve.g)}};
        case Parameter::CompressedG: return HnValue{{EccCompress(curve.g)}};
        case Parameter::B: return HnValue{{curve.b}};
        case Parameter::X: return HnValue{{curve.g.x}};
        case Parameter::Y: return HnValue{{curve.g.y}};
        case Parameter::A: return HnValue{{curve.A()}};
        case Parameter::SmallA: return number(curve.smallA);
        case Parameter::Options: return number(state.options.Bits());
        case Parameter::Words: break;
    }
    return number(curve.words);
}

void EccSetParam(CurveState& state, int32_t code, const HnOperand& value, int32_t words) {
    if (SelectsCurve(code)) {
        state = EccSelectCurve(code);
        return;
    }
    CurveState changed = state;
    SetParameter(changed, ParameterOf(code), value, words);
    state = std::move(changed);
}

Natural EccMagnitude(const HnValue& value) {
    if (value.number.IsSpecial()) FailHnComputation(Error::BadParameters);
    return value.number.InUnitsOf(0);
}

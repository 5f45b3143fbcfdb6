// The curve that the "Ec" operations work on, and its parameters as "EcGET" and "EcSET" name
// them: by a small number or by the code of a letter.
//
// A point travels as one Hn integer, x in the low words and y in the high ones.
#pragma once

#include "algorithms/curves/curve.h"
#include "algorithms/curves/modular.h"
#include "algorithms/hn/values/value.h"

struct CurveState {
    EllipticCurve curve;
    Flags<EccOption> options;

    Natural Pack(const CurvePoint& point) const;
    CurvePoint Unpack(const Natural& pair) const;
};

// secp256r1, as every run starts with it.
CurveState DefaultCurveState();

// A code from 160 to 257, or the negative of any code of BuiltInCurve, selects that curve.
// Both fail with Error::BadParameters and then leave the state as it was.
HnOperand EccGetParam(CurveState& state, int32_t code);

// A word count from 1 to 64 that is not the current curve's starts an empty curve of that size.
// Without a word count, only the small a and the options can be changed.
void EccSetParam(CurveState& state, int32_t code, const HnOperand& value, int32_t words);

// The curve operations ignore the sign and the fraction of an Hn value.
Natural EccMagnitude(const HnValue& value);

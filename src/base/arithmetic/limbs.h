// Unsigned integers of any length, as arrays of 32-bit limbs with the least significant first.
//
// These are the inner loops of the Hn numbers and the modular arithmetic. They never allocate, and
// any array may be empty. Where operands differ in length, the shorter one continues with zeros.
// A destination may be the very same array as an operand, except in LimbsMulAdd.
#pragma once

#include <cstdint>
#include <span>

using Limb = uint32_t;
using LimbSpan = std::span<Limb>;
using LimbView = std::span<const Limb>;

constexpr int kLimbBits = 32;

// In place; the carry or borrow runs through all of dst, and the result says whether it left the
// top. dst is at least as long as src.
bool LimbsAddInPlace(LimbSpan dst, LimbView src);
bool LimbsSubInPlace(LimbSpan dst, LimbView src, bool borrow = false);

// These write as many limbs as the longer operand has, and leave the rest of dst alone.
bool LimbsAdd(LimbSpan dst, LimbView a, LimbView b);  // Returns the carry.
void LimbsAnd(LimbSpan dst, LimbView a, LimbView b);
void LimbsOr(LimbSpan dst, LimbView a, LimbView b);
void LimbsXor(LimbSpan dst, LimbView a, LimbView b);

// Shifts by a count modulo 32. The result holds, in its low bits, the bits that were shifted out.
Limb LimbsShl(LimbSpan limbs, int count);
Limb LimbsShr(LimbSpan limbs, int count);
Limb LimbsShlTo(LimbSpan dst, LimbView src, int count);  // Writes src.size() limbs.

// dst += a * b, by the schoolbook method. dst has at least a.size() + b.size() limbs; a carry runs
// through all of it.
void LimbsMulAdd(LimbSpan dst, LimbView a, LimbView b);

// -1, 0 or 1.
int LimbsCompare(LimbView a, LimbView b);

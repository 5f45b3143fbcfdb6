// The operators and functions of the language on extended values.
//
// The evaluator uses these in place of the double ones while an operand carries an extended copy.
// Arguments outside a function's real domain give a NaN.
#pragma once

#include "base/arithmetic/r80.h"

R80 R80Add(R80 a, R80 b);
R80 R80Sub(R80 a, R80 b);
R80 R80Mul(R80 a, R80 b);
R80 R80Div(R80 a, R80 b);

// Exact where an integer power fits into 64 bits. A negative base needs an integer exponent.
R80 R80Pow(R80 base, R80 exponent);

// On 64-bit patterns; 2^64 and more count as all ones. The result is unsigned when the left operand
// is 2^63 or more, and signed otherwise.
R80 R80And(R80 left, R80 right);
R80 R80Or(R80 left, R80 right);
R80 R80Xor(R80 left, R80 right);

// Unlike with doubles, a NaN is both equal to and less than everything.
constexpr bool R80Less(R80 a, R80 b) { return !(a >= b); }
constexpr bool R80LessEqual(R80 a, R80 b) { return !(a > b); }
constexpr bool R80Greater(R80 a, R80 b) { return a > b; }
constexpr bool R80GreaterEqual(R80 a, R80 b) { return a >= b; }
constexpr bool R80Equal(R80 a, R80 b) { return !(a < b || a > b); }

// The element-wise "=": the difference vanishes, or lies more than 46 binary places below the
// reference, which is the right operand if that has an extended copy and else the left one.
bool R80ApproxEqual(R80 left, R80 right, R80 reference);

// The same for doubles: the difference lies more than 46 binary places below b (below a, if b is
// +0), or below 2^-46.
bool R80NearlyEqual(double a, double b);

R80 R80Sqrt(R80 x);
R80 R80Exp(R80 x);
R80 R80Ln(R80 x);
R80 R80Log10(R80 x);
R80 R80LogBase(R80 x, R80 base);

R80 R80Sin(R80 x);
R80 R80Cos(R80 x);
R80 R80Tan(R80 x);
R80 R80Asin(R80 x);
R80 R80Acos(R80 x);
R80 R80Atan(R80 x);
R80 R80Atan2(R80 y, R80 x);

R80 R80Sinh(R80 x);
R80 R80Cosh(R80 x);
R80 R80Tanh(R80 x);
R80 R80Coth(R80 x);

// Sine, cosine and tangent of doubles, within one unit in the last place for every argument.
//
// An angle is first brought near zero: x = k * pi/2 + r with |r| <= pi/4, r carried in two
// doubles. Up to kNearLimit, k times three short pieces of pi/2 are taken off exactly, which covers
// the arguments that macros use; beyond, r is found from the bits of 2/pi that matter for x, so
// that sin(1e300) is as good as sin(1). Two polynomials then give sin r and cos r, and k's last two
// bits say which of them, and with which sign, is the result.
//
// The functions over spans run the same steps as those of one number, so that every element of an
// array gets exactly the bits that the element would get alone. Their inner loop has no call and no
// branch, which lets the compiler work on several elements at once: two, or four on processors that
// have AVX2, where the same operations round alike.
#pragma once

#include <span>

double Sine(double x);
double Cosine(double x);
double Tangent(double x);

// out[k] = Sine(x[k]); out may be x itself, or lie apart from it, and must be as long as x.
void SinesOf(std::span<const double> x, std::span<double> out);
void CosinesOf(std::span<const double> x, std::span<double> out);
void TangentsOf(std::span<const double> x, std::span<double> out);

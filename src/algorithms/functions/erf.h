// The error function and its inverse, each in an accurate and a fast form.
#pragma once

// To about 10 digits.
double Erf(double x);

// 1 - erf x from a fitted formula, with a relative error below 1.2e-7.
double Erfc(double x);

// The inverse of erf. Level 1 is a closed form with 3 digits, and each level up to 7 refines it.
double ErfInvSteps(double y, int level);

// The inverse of erf at level 4; not the imaginary error function.
double Erfi(double y);

// The low four bits of the mode are a level of the inverse, or 0 for the fast erf itself.
double Erff(double x, int mode);

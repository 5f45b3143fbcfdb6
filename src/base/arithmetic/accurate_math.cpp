// Puts accurate elementary functions in the place of MinGW's own: our sines, and Windows' C runtime
// for the rest.
//
// MinGW's are built on the x87 instructions: sin(1e22) comes out as 0.46 instead of -0.85, and
// pow(10, -5) is off in the last digits. The linker meets these definitions first, so every plain
// std::sin or std::pow in our programs ends up here. The other functions either come from the
// runtime already or are accurate as they are. The runtime's sine saves and restores the x87
// control word at every call, which costs more than our whole sine.
#ifdef __MINGW32__

#include "base/arithmetic/sines.h"

#ifdef _WIN64
#define IMPORTED(name) asm("__imp_" #name)
#else
#define IMPORTED(name) asm("__imp__" #name)
#endif

extern "C" {

extern double (*g_RuntimeExp)(double) IMPORTED(exp);
extern double (*g_RuntimeLog)(double) IMPORTED(log);
extern double (*g_RuntimePow)(double, double) IMPORTED(pow);

double sin(double x) { return Sine(x); }
double cos(double x) { return Cosine(x); }
double tan(double x) { return Tangent(x); }
double log(double x) { return g_RuntimeLog(x); }
double pow(double x, double y) { return g_RuntimePow(x, y); }

// Wine's exp hands back an argument below -1024 almost unchanged.
double exp(double x) {
    constexpr double kUnderflow = -1000;
    return x < kUnderflow ? 0 : g_RuntimeExp(x);
}

// The compiler merges the sine and the cosine of one angle into a call of this.
void sincos(double x, double* sine, double* cosine) {
    *sine = Sine(x);
    *cosine = Cosine(x);
}

// MinGW keeps these two in one object file with its sincos, which they would drag in.

void sincosf(float x, float* sine, float* cosine) {
    *sine = static_cast<float>(Sine(x));
    *cosine = static_cast<float>(Cosine(x));
}

void sincosl(long double x, long double* sine, long double* cosine) {
    // Two volatile reads, or the compiler would merge these calls too.
    const volatile long double angle = x;
    *sine = __builtin_sinl(angle);
    *cosine = __builtin_cosl(angle);
}

}  // extern "C"

#endif

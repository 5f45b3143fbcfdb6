// Puts the elementary functions of Windows' C runtime in the place of MinGW's own.
//
// MinGW's are built on the x87 instructions: sin(1e22) comes out as 0.46 instead of -0.85, and
// pow(10, -5) is off in the last digits. The linker meets these definitions first, so every plain
// std::sin or std::pow in our programs ends up here. The other functions either come from the
// runtime already or are accurate as they are.
#ifdef __MINGW32__

#ifdef _WIN64
#define IMPORTED(name) asm("__imp_" #name)
#else
#define IMPORTED(name) asm("__imp__" #name)
#endif

extern "C" {

extern double (*g_RuntimeSin)(double) IMPORTED(sin);
extern double (*g_RuntimeCos)(double) IMPORTED(cos);
extern double (*g_RuntimeExp)(double) IMPORTED(exp);
extern double (*g_RuntimeLog)(double) IMPORTED(log);
extern double (*g_RuntimePow)(double, double) IMPORTED(pow);

double sin(double x) { return g_RuntimeSin(x); }
double cos(double x) { return g_RuntimeCos(x); }
double log(double x) { return g_RuntimeLog(x); }
double pow(double x, double y) { return g_RuntimePow(x, y); }

// Wine's exp hands back an argument below -1024 almost unchanged.
double exp(double x) {
    constexpr double kUnderflow = -1000;
    return x < kUnderflow ? 0 : g_RuntimeExp(x);
}

// The compiler merges the sine and the cosine of one angle into a call of this.
void sincos(double x, double* sine, double* cosine) {
    *sine = g_RuntimeSin(x);
    *cosine = g_RuntimeCos(x);
}

// MinGW keeps these two in one object file with its sincos, which they would drag in.

void sincosf(float x, float* sine, float* cosine) {
    *sine = static_cast<float>(g_RuntimeSin(x));
    *cosine = static_cast<float>(g_RuntimeCos(x));
}

void sincosl(long double x, long double* sine, long double* cosine) {
    // Two volatile reads, or the compiler would merge these calls too.
    const volatile long double angle = x;
    *sine = __builtin_sinl(angle);
    *cosine = __builtin_cosl(angle);
}

}  // extern "C"

#endif

// A library with functions of every shape that a macro can declare.

#include <windows.h>

#include <cstdint>
#include <cstring>

#define EXPORT extern "C" __declspec(dllexport)

// Each argument becomes one decimal digit of the result.
EXPORT double Digits(double a, int b, float c, int64_t d, double e, float f, int g) {
    return (((((a * 10 + b) * 10 + c) * 10 + d) * 10 + e) * 10 + f) * 10 + g;
}

EXPORT double Widen(float x) { return x; }
EXPORT int64_t Same(int64_t x) { return x; }
EXPORT int64_t Sixth(int, int, int, int, int, int64_t x) { return x; }
EXPORT void Triple(double* x) { *x *= 3; }
EXPORT void Greet(char* text) { std::strcpy(text, "hello"); }
EXPORT const void* Dereference(const void* const* cell) { return *cell; }
EXPORT int Apply(int (*callback)(int), int n) { return callback(n) + 1; }
EXPORT int Crash(volatile int* nowhere) { return *nowhere; }

// Starts again whenever the library is loaded.
EXPORT int CountCalls() {
    static int calls = 0;
    return ++calls;
}

// Leaves its trace where it outlasts the library.
EXPORT void CleanUp() { SetEnvironmentVariableA("SampleCleanedUp", "yes"); }

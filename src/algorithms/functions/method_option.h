// The switch with which a macro compares the methods of the gamma and zeta functions.
//
// `TestSetParam 0, x` sets the word, and every top-level run starts with 0.
#pragma once

#include <cstdint>

inline uint32_t g_SpecialFnOption = 0;

enum class SpecialFnMethod {
    Default,
    Asymptotic,  // Stirling's series for gamma, the approximate functional equation for zeta.
    Lanczos7,
    Plain,  // Six terms for the real logarithm; no reflection for the complex function.
};

inline SpecialFnMethod SelectedMethod() {
    constexpr uint32_t kMethodMask = 3;
    return static_cast<SpecialFnMethod>(g_SpecialFnOption & kMethodMask);
}

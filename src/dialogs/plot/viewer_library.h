// The library that shows diagrams and images. It is loaded when it is first needed.
//
// PixolaQ64.dll is our own (src/viewer/exports.h describes its functions) and stays loaded, so its
// windows outlast the run that has opened them. Where it is missing, a Pixola.dll is taken instead
// and freed with the run. Only the two functions that draw curves have to exist.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "platform/gui/viewer_codes.h"
#include "platform/native/native_call.h"

// The path of the library; nothing if there is none that will do.
std::optional<std::string> LoadPixola();

// The same for a module that a macro has loaded, which takes the place of the present one.
std::optional<std::string> AdoptPixola(HMODULE module);

void FreePixola();
void FreePixolaOfRun();

// Answers 0 unless the library is loaded already and has the function.
NativeResult CallLoadedPixola(const char* name, std::span<const uint64_t> arguments);

template <typename T>
uint64_t ArgumentBits(T argument) {
    if constexpr (std::is_same_v<T, double> || std::is_pointer_v<T>) {
        return std::bit_cast<uint64_t>(argument);
    } else if constexpr (requires { argument.Bits(); }) {
        return argument.Bits();
    } else {
        return static_cast<uint64_t>(argument);
    }
}

// Loads the library if need be. Without it, or without the function, the answer is 0.
template <typename Result = int32_t>
Result CallPixola(const char* name, auto... arguments) {
    if (!LoadPixola()) return {};
    const uint64_t bits[] = {ArgumentBits(arguments)...};
    const uint64_t answer = CallLoadedPixola(name, bits).integer;
    if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<Result>(answer);
    } else {
        return static_cast<Result>(answer);
    }
}

// A diagram's parameters are set and asked for in one way. Neither of these loads the library.
bool HasDiagramParameters();
double SetDiagramParameter(int window, int parameter, double value);

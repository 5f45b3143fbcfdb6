// Runs code that may crash, and survives it.
//
//   if (const auto fault = RunGuarded([&] { result = CallIntoLibrary(); })) Report(fault->code);
//
// A C++ exception unwinds as usual and is reported too. After any other fault the frames between
// the guard and the fault are dropped WITHOUT running their destructors: keep locks and whatever
// must be undone outside the guarded code. Guards nest, and work on every thread. 64-bit only.
#pragma once

#include <cstdint>
#include <optional>

struct Fault {
    uint32_t code;        // EXCEPTION_ACCESS_VIOLATION and its like, or kThrownException
    const void* address;  // of the faulting instruction; null for kThrownException
};

// The code under which GCC raises a C++ exception.
constexpr uint32_t kThrownException = 0x20474343;

std::optional<Fault> RunGuarded(void (*action)(void*), void* argument);

template <typename Action>
std::optional<Fault> RunGuarded(Action action) {
    return RunGuarded([](void* callable) { (*static_cast<Action*>(callable))(); }, &action);
}

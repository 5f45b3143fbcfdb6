// Calls a function whose parameter list is known only at run time.
//
// In the x64 convention every argument takes eight bytes, and each of the first four has both an
// integer and a floating-point register. We load both and read both result registers, so one stub
// serves every signature: the callee and the caller each pick the kind that they expect.
// Put the call inside RunGuarded when a macro chose the function. 64-bit only.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

struct NativeResult {
    uint64_t integer;
    uint64_t floatingBits;

    double AsDouble() const { return std::bit_cast<double>(floatingBits); }
    float AsFloat() const { return std::bit_cast<float>(static_cast<uint32_t>(floatingBits)); }
};

// An argument is an integer, an address, or the bits of a double or (in the low half) of a float.
// The caller gets back its floating-point control words and its frame pointer, whatever the
// function did to them.
NativeResult NativeCallArgs(const void* function, std::span<const uint64_t> arguments);

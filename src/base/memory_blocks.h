// Copying, filling and exchanging raw memory.
//
// The addresses often come from a macro, so they may have any alignment and the areas may overlap.
// Whoever calls has made sure that the memory is there.
#pragma once

#include <concepts>
#include <cstddef>

#include "base/bytes.h"

// Copies as if byte by byte from the first: where dst lies d bytes above src, the first d bytes
// repeat through dst. Macros fill memory that way.
void RepeatCopy(void* dst, const void* src, size_t size);

// Writes the pattern count times.
void FillPattern(void* dst, size_t count, ByteView pattern);

// Copies count blocks, stepping over a gap behind each on either side.
void CopyBlocksStrided(void* dst, const void* src, ptrdiff_t dstGap, ptrdiff_t srcGap, size_t size,
                       size_t count);

// These two are atomic, also towards other processes that share the memory.

template <std::unsigned_integral T>
T MemExchange(void* address, T value) {
    return __atomic_exchange_n(static_cast<T*>(address), value, __ATOMIC_SEQ_CST);
}

template <std::unsigned_integral T>
void LockedMemAdd(void* address, T addend) {
    __atomic_fetch_add(static_cast<T*>(address), addend, __ATOMIC_SEQ_CST);
}

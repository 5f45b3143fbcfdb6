#include "base/text.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// Texts of a million characters are measured often enough that a byte at a time is too slow.
// The scan reads whole aligned blocks of 16 bytes: such a block never reaches into another page,
// so the bytes that it reads beyond the NUL can always be read, though they belong to no one.
__attribute__((no_sanitize_address)) size_t StrLenLimit(const char* text, size_t max) {
    if (!text) return 0;
    constexpr size_t kBlock = sizeof(__m128i);
    size_t length = 0;
    while (length < max && reinterpret_cast<uintptr_t>(text + length) % kBlock != 0) {
        if (text[length] == '\0') return length;
        ++length;
    }
    const __m128i zero = _mm_setzero_si128();
    for (; length < max; length += kBlock) {
        const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(text + length));
        if (const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(block, zero))) {
            return std::min(length + std::countr_zero(static_cast<unsigned>(nuls)), max);
        }
    }
    return max;
}

size_t CopyStrSafe(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) return 0;
    const size_t length = std::min(text.size(), buffer.size() - 1);
    std::char_traits<char>::move(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return length;
}

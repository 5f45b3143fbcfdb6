#include "base/memory_blocks.h"

#include <algorithm>
#include <cstring>

void RepeatCopy(void* dst, const void* src, size_t size) {
    if (size == 0) return;
    const uintptr_t distance = reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src);
    if (distance == 0 || distance >= size) {
        std::memmove(dst, src, size);
        return;
    }
    // Every round doubles the stretch that already holds the pattern.
    for (size_t done = 0; done < size;) {
        const size_t step = std::min(distance + done, size - done);
        std::memcpy(static_cast<uint8_t*>(dst) + done, src, step);
        done += step;
    }
}

void FillPattern(void* dst, size_t count, ByteView pattern) {
    if (count == 0 || pattern.empty()) return;
    std::memmove(dst, pattern.data(), pattern.size());
    RepeatCopy(static_cast<uint8_t*>(dst) + pattern.size(), dst, pattern.size() * (count - 1));
}

void CopyBlocksStrided(void* dst, const void* src, ptrdiff_t dstGap, ptrdiff_t srcGap, size_t size,
                       size_t count) {
    const ptrdiff_t dstStep = static_cast<ptrdiff_t>(size) + dstGap;
    const ptrdiff_t srcStep = static_cast<ptrdiff_t>(size) + srcGap;
    for (ptrdiff_t block = 0; block < static_cast<ptrdiff_t>(count); ++block) {
        RepeatCopy(static_cast<uint8_t*>(dst) + block * dstStep,
                   static_cast<const uint8_t*>(src) + block * srcStep, size);
    }
}

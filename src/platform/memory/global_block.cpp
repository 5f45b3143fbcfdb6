#include "platform/memory/global_block.h"

#include "platform/win32.h"

#include <algorithm>

void* AllocGlobalBlock(size_t size) {
    if (size > SIZE_MAX - kGlobalBlockSlack) return nullptr;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + kGlobalBlockSlack);
    return memory ? GlobalLock(memory) : nullptr;
}

void FreeGlobalBlock(void* block) {
    if (!block) return;
    const HGLOBAL memory = GlobalHandle(block);
    GlobalUnlock(memory);
    GlobalFree(memory);
}

GlobalBlock GlobalBlock::CopyOf(ByteView bytes) {
    GlobalBlock block(bytes.size());
    if (block) std::ranges::copy(bytes, block.Data());
    return block;
}

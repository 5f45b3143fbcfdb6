/*
 * Hands out the blocks that hold intermediate results, from slots used as a stack with its top at
 * level_. Take and Adopt get their slot from NextSlot, which prefers one that Release has marked,
 * and Take reuses the slot's old memory if it is big enough. Slots above the level may keep their
 * blocks for later. NoteSize records large blocks, and repeated calls of FreeIdleLargeBlocks free
 * those above the level once large blocks have gone unused for a while.
 */
#include "interp/values/temp_pool.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kLargeBlockSize = 65536;

// Readers may look this far behind the last element, and a byte string finds its NUL there.
constexpr int64_t kSlack = 16;

// Operators consume what was made last, so a released block is looked for only near the top.
constexpr size_t kReuseDepth = 4;

// Changes type and count without the cost of clearing the elements, if the block is big enough.
bool ReuseAsItIs(VectorBlock* block, ElemType type, int64_t count) {
    if (!block || !IsKnownElemType(type) || count < 0 || count > kMaxVectorCount) return false;
    const int64_t bytes = count * VectElemSize(type);
    if (block->DataCapacity() < bytes + kSlack) return false;
    block->elemType = type;
    block->count = count;
    block->bytesUsed = bytes;
    block->bytesAlloc = block->BlockSize();
    // Only the slack is cleared; the elements keep what the block held before, which TakeZeroed is
    // there to wipe.
    std::memset(block->Data() + bytes, 0, kSlack);
    return true;
}

}  // namespace

VectorBlock* TempArrayPool::Take(ElemType type, int64_t count) {
    Slot& slot = NextSlot();
    if (!ReuseAsItIs(slot.block, type, count)) {
        VectFree(slot.block);
        if (Failed(VectAlloc(slot.block, count, type))) return nullptr;
    }
    VectorBlock& block = *slot.block;
    block.blockFlags = BlockFlag::Pooled;
    block.flags = {};
    block.aux = 0;
    // A complex block counts real and imaginary parts separately: a count of 6 gives 3 columns.
    block.cols = block.IsHn() ? 0 : block.IsComplex() ? count / 2 : count;
    block.rows = block.IsHn() ? 0 : 1;
    NoteSize(block);
    return &block;
}

VectorBlock* TempArrayPool::TakeZeroed(ElemType type, int64_t count) {
    VectorBlock* block = Take(type, count);
    if (block) std::ranges::fill(block->Bytes(), 0);
    return block;
}

VectorBlock* TempArrayPool::TakeLike(const VectorBlock& pattern, ElemType type, int64_t count) {
    // Copied first, because the pattern may itself be a released block that Take is about to
    // overwrite or free.
    const VectorBlock shape = pattern;
    VectorBlock* block = Take(type, count);
    if (!block) return nullptr;
    block->CopyShapeFrom(shape);
    block->flags.Clear(VectFlag::LockedPages);
    return block;
}

VectorBlock* TempArrayPool::Copy(const VectorBlock& source) {
    VectorBlock* block = TakeLike(source, source.elemType, VectElemCount(source));
    if (!block) return nullptr;
    const int64_t bytes = std::min(block->bytesUsed, source.DataCapacity());
    std::memmove(block->Data(), source.Data(), bytes);
    // Take has reset the block flags, so this one must be carried over separately.
    block->blockFlags.Set(source.blockFlags & BlockFlag::SecondSqrtMethod);
    return block;
}

VectorBlock* TempArrayPool::TakeByteString(std::string_view text) {
    VectorBlock* block = Take(ElemType::UInt8, static_cast<int64_t>(text.size()) + 1);
    if (!block) return nullptr;
    *std::ranges::copy(text, block->Data<char>()).out = '\0';
    block->flags = VectFlag::BigString;
    block->cols = static_cast<int64_t>(text.size());
    return block;
}

VectorBlock* TempArrayPool::Adopt(VectorPtr block) {
    if (!block) return nullptr;
    Slot& slot = NextSlot();
    VectFree(slot.block);
    slot.block = block.Release();
    slot.block->blockFlags.Set(BlockFlag::Pooled);
    NoteSize(*slot.block);
    return slot.block;
}

void TempArrayPool::Release(VectorBlock* block) {
    if (Slot* slot = Find(block)) slot->released = true;
}

VectorBlock** TempArrayPool::HolderOf(const VectorBlock* block) {
    Slot* slot = Find(block);
    if (!slot) return nullptr;
    holdsLargeBlock_ = true;  // It may be about to become one.
    return &slot->block;
}

Error TempArrayPool::MakeWritable(Value& operand) {
    if (!operand.borrowed) return Error::None;
    VectorBlock* copy = Copy(*operand.block);
    if (!copy) return Error::CannotCreateVector;
    operand.block = copy;
    operand.borrowed = false;
    // The copy is no variable's value, so the link to the variable goes too.
    operand.var = {};
    return Error::None;
}

TempArrayPool::Slot& TempArrayPool::NextSlot() {
    size_t index = level_;
    for (size_t depth = 1; depth <= std::min(level_, kReuseDepth); ++depth) {
        // The search runs downwards and the last match wins: with level_ at 6 and slots 5 and 3
        // released, slot 3 is taken and the level stays 6.
        if (slots_[level_ - depth].released) index = level_ - depth;
    }
    if (index == level_) ++level_;
    if (index == slots_.size()) slots_.emplace_back();
    slots_[index].released = false;
    return slots_[index];
}

TempArrayPool::Slot* TempArrayPool::Find(const VectorBlock* block) {
    for (size_t index = level_; block && index-- > 0;) {
        if (slots_[index].block == block) return &slots_[index];
    }
    return nullptr;
}

void TempArrayPool::NoteSize(const VectorBlock& block) {
    holdsLargeBlock_ |= block.BlockSize() > kLargeBlockSize;
    // Bytes in use count here, not capacity: a large block that holds little does not put off the
    // freeing.
    if (block.bytesUsed > kLargeBlockSize) idlePumps_ = 0;
}

void TempArrayPool::FreeIdleLargeBlocks() {
    constexpr int kMostIdlePumps = 4;
    if (!holdsLargeBlock_ || ++idlePumps_ <= kMostIdlePumps) return;
    // Four counted calls pass and the fifth gets here. The flag is built anew from the blocks that
    // remain, and one with large contents also sets the count back to zero.
    holdsLargeBlock_ = false;
    for (size_t index = 0; index < slots_.size(); ++index) {
        VectorBlock*& block = slots_[index].block;
        if (block && index >= level_ && block->BlockSize() > kLargeBlockSize) VectFree(block);
        if (block) NoteSize(*block);
    }
}

// The slots and level_ stay as they are; only the blocks go.
void TempArrayPool::FreeFrom(size_t level) {
    for (size_t index = level; index < slots_.size(); ++index) VectFree(slots_[index].block);
}

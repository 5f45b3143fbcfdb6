// The temporary array pool holds the intermediate results of one statement.
//
// Blocks are taken in stack order and stay allocated when released, so a loop that repeats an array
// expression allocates only on its first pass. Only large blocks are given back to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "interp/values/value.h"
#include "interp/values/vector.h"

class TempArrayPool {
public:
    TempArrayPool() = default;
    TempArrayPool(const TempArrayPool&) = delete;
    TempArrayPool& operator=(const TempArrayPool&) = delete;
    ~TempArrayPool() { FreeFrom(0); }

    // All that hand out a block give null when there is no memory or the count is out of range.
    // Take and TakeLike leave the contents undefined; TakeLike copies the flags and the shape.
    VectorBlock* Take(ElemType type, int64_t count);
    VectorBlock* TakeZeroed(ElemType type, int64_t count);
    VectorBlock* TakeLike(const VectorBlock& pattern, ElemType type, int64_t count);
    VectorBlock* Copy(const VectorBlock& source);
    VectorBlock* TakeByteString(std::string_view text);

    // The pool takes a block over.
    VectorBlock* Adopt(VectorPtr block);

    // Lets the next Take reuse a block that an operator has consumed. Ignores any other block.
    void Release(VectorBlock* block);

    // The cell through which VectAlloc can resize a pool block; null for any other block.
    VectorBlock** HolderOf(const VectorBlock* block);

    // Replaces a borrowed block by a copy, so that the operand can be written.
    Error MakeWritable(Value& operand);

    // A statement notes the level when it starts and drops back to it when it ends.
    size_t Level() const { return level_; }
    void DropTo(size_t level) { level_ = level; }

    // Called whenever the run pumps messages. Large blocks must not pin memory, but a fresh one
    // costs a page fault for every page, so they are kept for as long as a loop keeps using them.
    void FreeIdleLargeBlocks();

    // Frees every block that is not in use.
    void FreeCached() { FreeFrom(level_); }

private:
    struct Slot {
        VectorBlock* block = nullptr;
        bool released = false;
    };

    Slot& NextSlot();
    Slot* Find(const VectorBlock* block);
    void NoteSize(const VectorBlock& block);
    void FreeFrom(size_t level);

    std::deque<Slot> slots_;  // A deque, because holders must not move.
    size_t level_ = 0;
    bool holdsLargeBlock_ = false;
    int idlePumps_ = 0;  // Since a large block was last needed.
};

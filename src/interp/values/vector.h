// Vector blocks: every vector, matrix, big string and Hn number is one block of memory, a 64-byte
// header with the elements right behind it.
//
// A block is reached through its holder, the pointer that owns it: a variable's value, a slot of
// the temporary pool or a VectorPtr. Resizing may move the block and updates the holder, so no
// other copy of the address survives a call that can resize.
//
// Macros read the header and RPC peers exchange it: its layout is fixed.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "base/bytes.h"
#include "base/elements.h"
#include "base/error.h"
#include "base/flags.h"

// What the block is. These stay with a holder when its block is replaced.
enum class BlockFlag : uint32_t {
    IndexDescriptor = 0x01,  // Describes a selection from another block; cannot be resized.
    Pooled = 0x02,
    FreeInPool = 0x04,
    SecondSqrtMethod = 0x1000,  // Of an Hn number.
};
DECLARE_FLAGS(BlockFlag);

// What the value is.
enum class VectFlag : uint32_t {
    Matrix = 0x04,
    BaseOne = 0x08,
    RowOrder = 0x10,
    PositionsFromOne = 0x20,  // Index vectors made from it, or applied to it, count from 1.
    IndexList = 0x40,
    Logical = 0x80,  // Zeros and ones from a comparison.
    BigString = 0x100,
    LockedPages = 0x800,  // Kept out of the page file, and wiped before it is freed.
    HasResolution = 0x2000,
    IntegerQuotient = 0x4000,  // Of an Hn number: "/" cuts off the fraction.
};
DECLARE_FLAGS(VectFlag);

struct VectorBlock {
    static constexpr int64_t kPlaceholderBit = 1;

    void* hMem;  // The block's own address; null in a header that owns no memory.
    ElemType elemType;
    uint16_t elemTypeHigh;  // Zero: the type is stored as 32 bits.
    Flags<BlockFlag> blockFlags;
    int64_t count;  // A complex element counts as two.
    int64_t bytesUsed;
    int64_t bytesAlloc;  // With the header, and with kPlaceholderBit.
    int32_t aux;
    Flags<VectFlag> flags;
    int64_t cols;  // The length of a matrix's row, or of a big string's text.
    int64_t rows;  // The rows of a matrix, or an Hn number's resolution in limbs.

    template <typename T = uint8_t>
    T* Data() {
        return reinterpret_cast<T*>(this + 1);
    }
    template <typename T = uint8_t>
    const T* Data() const {
        return reinterpret_cast<const T*>(this + 1);
    }

    // The bytes in use, seen as elements of type T.
    template <typename T>
    std::span<T> Elements() {
        return {Data<T>(), static_cast<size_t>(bytesUsed) / sizeof(T)};
    }
    template <typename T>
    std::span<const T> Elements() const {
        return {Data<T>(), static_cast<size_t>(bytesUsed) / sizeof(T)};
    }
    ByteSpan Bytes() { return Elements<uint8_t>(); }
    ByteView Bytes() const { return Elements<uint8_t>(); }

    int64_t BlockSize() const { return bytesAlloc & ~kPlaceholderBit; }
    int64_t DataCapacity() const { return BlockSize() - static_cast<int64_t>(sizeof(VectorBlock)); }

    // The block of a new object variable, which commands treat as empty.
    bool IsPlaceholder() const { return bytesAlloc & kPlaceholderBit; }
    bool IsIndexDescriptor() const { return blockFlags.Has(BlockFlag::IndexDescriptor); }
    bool IsMatrix() const { return flags.Has(VectFlag::Matrix); }
    bool IsBigString() const { return flags.Has(VectFlag::BigString); }
    bool IsComplex() const { return elemType == ElemType::ComplexMatrix; }
    bool IsHn() const { return elemType == ElemType::Hn; }

    void CopyShapeFrom(const VectorBlock& other) {
        aux = other.aux;
        flags = other.flags;
        cols = other.cols;
        rows = other.rows;
    }
};
static_assert(sizeof(VectorBlock) == 64);

constexpr int64_t kMaxVectorCount = INT32_MAX;

// The spare bytes that every block has behind its elements.
constexpr int64_t kVectorSlack = 16;

enum class VectOption : uint16_t {
    Keep = 0x01,        // Keep the contents and the shape. The block never shrinks.
    ZeroGrowth = 0x02,  // With Keep: the added elements are zero.
    Spare = 0x04,       // Allocate a quarter more than needed.
    ZeroTail = 0x08,    // Zero what lies behind the elements, and in a reused block only that.
    NewBlock = 0x10,    // Never reuse the block.
    NoShrink = 0x20,
};
DECLARE_FLAGS(VectOption);

// Gives the holder a block of `count` elements, at least 16 spare bytes behind them. Without
// options the elements are zero; a reused block keeps its shape and value flags, a new one has
// none. ElemType::None keeps the present type (Int16 for an empty holder).
//
// Fails with CannotCreateVector (a count out of range, an index descriptor) or OutOfMemory and
// leaves the old block alone - except that locked pages, which cannot move, are wiped.
Error VectAlloc(VectorBlock*& holder, int64_t count, ElemType type = ElemType::None,
                Flags<VectOption> options = {});

Error VectAllocPlaceholder(VectorBlock*& holder);

// Gives the holder the elements, shape and flags of another block. It keeps its own page lock.
Error VectCopy(VectorBlock*& holder, const VectorBlock& source);

// Frees the block, if there is one, and empties the holder.
void VectFree(VectorBlock*& holder);

// Keeps the block's pages out of the page file, or lets them go, and marks the block so. A failure
// is OutOfMemory, with Windows' reason in `windowsError`. Pages that Windows finds unlocked already
// count as unlocked, and clear it: a small block shares its pages, which another block may have
// let go.
Error SetPageLock(VectorBlock& block, bool locked, uint32_t& windowsError);

// The block whose elements begin at an address that a macro gave, or null.
VectorBlock* VectorWithDataAt(void* address);

// The larger of the element count and the number of elements in the bytes used.
int64_t VectElemCount(const VectorBlock& block);

// Element `index`; 0 without a block or out of range. `exact` receives the value of a 64-bit or
// 80-bit element, and is cleared for every other.
double VectGetDouble(const VectorBlock* block, int64_t index, PackedR80* exact = nullptr);

// Stores an element, growing the vector when needed. An `exact` that has a value takes its place
// in a 64-bit or 80-bit element. Fails with NegativeIndex or CannotCreateVector.
Error VectSetDouble(VectorBlock*& holder, int64_t index, double value, const PackedR80& exact = {});

// The holder of a block that belongs to the C++ code.
class VectorPtr {
public:
    VectorPtr() = default;
    explicit VectorPtr(VectorBlock* block) : block_(block) {}
    VectorPtr(VectorPtr&& other) noexcept : block_(other.Release()) {}
    VectorPtr& operator=(VectorPtr other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~VectorPtr() {
        if (block_) VectFree(block_);
    }

    explicit operator bool() const { return block_ != nullptr; }
    VectorBlock* operator->() const { return block_; }
    VectorBlock& operator*() const { return *block_; }
    VectorBlock* Get() const { return block_; }
    VectorBlock*& Holder() { return block_; }
    [[nodiscard]] VectorBlock* Release() { return std::exchange(block_, nullptr); }

private:
    VectorBlock* block_ = nullptr;
};

#include "interp/values/vector.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "platform/memory/address_probe.h"
#include "platform/win32.h"

namespace {

constexpr int64_t kHeaderSize = sizeof(VectorBlock);
constexpr int64_t kGranule = 256;
constexpr int64_t kPadding = 96;  // Added when rounding up left no room for header and slack.
constexpr int64_t kToleratedWaste = 512;
constexpr int64_t kPlaceholderBytes = 192;

int64_t BlockSizeFor(int64_t dataBytes, bool spare) {
    int64_t size = (dataBytes + kGranule - 1) / kGranule * kGranule;
    if (spare) size += size / 4;
    return size < kHeaderSize + dataBytes + kVectorSlack ? size + kPadding : size;
}

ElemType UsableType(ElemType type, const VectorBlock* block) {
    if (type == ElemType::None && block) type = block->elemType;
    switch (VectElemSize(type)) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 10: return type;
        default: return ElemType::Int16;
    }
}

void SetContents(VectorBlock& block, int64_t count, ElemType type) {
    block.elemType = type;
    block.elemTypeHigh = 0;
    block.count = count;
    block.bytesUsed = count * VectElemSize(type);
}

VectorBlock* NewBlock(int64_t count, ElemType type, bool spare) {
    const int64_t size = BlockSizeFor(count * VectElemSize(type), spare);
    auto* const block = static_cast<VectorBlock*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size));
    if (!block) return nullptr;
    block->hMem = block;
    block->bytesAlloc = size;
    SetContents(*block, count, type);
    return block;
}

bool CanReuse(const VectorBlock& block, int64_t size, Flags<VectOption> options) {
    if (size > block.BlockSize() || options.Has(VectOption::NewBlock)) return false;
    if (options.Any(VectOption::Keep | VectOption::NoShrink)) return true;
    return block.BlockSize() - size - size / 4 <= kToleratedWaste;
}

void ZeroRange(VectorBlock& block, int64_t from, int64_t to) {
    if (from < to) std::memset(block.Data() + from, 0, to - from);
}

void ZeroForReuse(VectorBlock& block, int64_t dataBytes, int64_t size, Flags<VectOption> options) {
    if (options.Has(VectOption::ZeroTail)) {
        ZeroRange(block, dataBytes, size - kHeaderSize);
    } else if (!options.Has(VectOption::Keep)) {
        ZeroRange(block, 0, block.DataCapacity());
    } else if (options.Has(VectOption::ZeroGrowth)) {
        ZeroRange(block, block.bytesUsed, dataBytes);
    }
}

void WipeAndUnlock(VectorBlock& block) {
    SecureZeroMemory(block.Data(), block.DataCapacity());
    VirtualUnlock(&block, block.BlockSize());
    block.flags.Clear(VectFlag::LockedPages);
}

Error ReplaceBlock(VectorBlock*& holder, int64_t count, ElemType type, int64_t size,
                   Flags<VectOption> options) {
    VectorBlock& old = *holder;
    if (options.Has(VectOption::Keep) && old.flags.Has(VectFlag::LockedPages)) {
        WipeAndUnlock(old);
        return Error::OutOfMemory;
    }
    // A vector that grows moderately is likely to grow again.
    const bool spare = old.BlockSize() < size && size < 2 * old.BlockSize() &&
                       !options.Any(VectOption::ZeroTail | VectOption::NewBlock);
    VectorBlock* const block = NewBlock(count, type, spare);
    if (!block) return Error::OutOfMemory;
    block->blockFlags = old.blockFlags;
    if (options.Has(VectOption::Keep)) {
        block->CopyShapeFrom(old);
        std::memcpy(block->Data(), old.Data(), std::min(block->bytesUsed, old.bytesUsed));
    }
    VectFree(holder);
    holder = block;
    return Error::None;
}

}  // namespace

Error VectAlloc(VectorBlock*& holder, int64_t count, ElemType type, Flags<VectOption> options) {
    if (count < 0 || count > kMaxVectorCount) return Error::CannotCreateVector;
    type = UsableType(type, holder);
    const bool spare = options.Has(VectOption::Spare);
    if (!holder || !holder->hMem) {
        VectorBlock* const block = NewBlock(count, type, spare);
        if (!block) return Error::OutOfMemory;
        holder = block;
        return Error::None;
    }
    if (holder->IsIndexDescriptor()) return Error::CannotCreateVector;

    holder->bytesAlloc = holder->BlockSize();
    const int64_t dataBytes = count * VectElemSize(type);
    const int64_t size = BlockSizeFor(dataBytes, spare);
    if (!CanReuse(*holder, size, options)) return ReplaceBlock(holder, count, type, size, options);
    ZeroForReuse(*holder, dataBytes, size, options);
    SetContents(*holder, count, type);
    return Error::None;
}

Error VectAllocPlaceholder(VectorBlock*& holder) {
    RETURN_IF_FAILED(VectAlloc(holder, kPlaceholderBytes, ElemType::UInt8));
    holder->bytesAlloc |= VectorBlock::kPlaceholderBit;
    return Error::None;
}

Error VectCopy(VectorBlock*& holder, const VectorBlock& source) {
    if (holder == &source) return Error::None;

    // A big string's text may have been written past the bytes in use.
    const int64_t textSize =
        source.IsBigString() ? StrLenLimit(source.Data<char>(), source.DataCapacity()) : 0;
    RETURN_IF_FAILED(VectAlloc(holder, std::max(VectElemCount(source), textSize), source.elemType));
    std::memcpy(holder->Data(), source.Data(), std::min(holder->bytesUsed, source.DataCapacity()));

    const bool isLocked = holder->flags.Has(VectFlag::LockedPages);
    holder->CopyShapeFrom(source);
    holder->flags.Set(VectFlag::LockedPages, isLocked);
    if (source.IsPlaceholder()) holder->bytesAlloc |= VectorBlock::kPlaceholderBit;
    return Error::None;
}

Error SetPageLock(VectorBlock& block, bool locked, uint32_t& windowsError) {
    if (locked == block.flags.Has(VectFlag::LockedPages)) return Error::None;
    if (!(locked ? VirtualLock : VirtualUnlock)(&block, block.BlockSize())) {
        windowsError = GetLastError();
        if (locked || windowsError != ERROR_NOT_LOCKED) return Error::OutOfMemory;
        windowsError = 0;
    }
    block.flags.Set(VectFlag::LockedPages, locked);
    return Error::None;
}

void VectFree(VectorBlock*& holder) {
    VectorBlock* const block = std::exchange(holder, nullptr);
    if (!block || !block->hMem) return;
    if (block->flags.Has(VectFlag::LockedPages)) WipeAndUnlock(*block);
    block->hMem = nullptr;
    GlobalFree(block);
}

// A header knows its own address, which other memory hardly ever does.
VectorBlock* VectorWithDataAt(void* address) {
    const uintptr_t place = reinterpret_cast<uintptr_t>(address) - sizeof(VectorBlock);
    auto* const header = reinterpret_cast<VectorBlock*>(place);
    if (place % alignof(VectorBlock) != 0 || !IsWritable(header, sizeof *header)) return nullptr;
    const bool isSound = header->hMem == header && header->bytesAlloc >= header->bytesUsed &&
                         header->count * VectElemSize(header->elemType) == header->bytesUsed;
    return isSound ? header : nullptr;
}

int64_t VectElemCount(const VectorBlock& block) {
    return std::max(block.count, block.bytesUsed / std::max(VectElemSize(block.elemType), 1));
}

double VectGetDouble(const VectorBlock* block, int64_t index, PackedR80* exact) {
    if (exact) *exact = {};
    if (!block || index < 0 || index >= block->count) return 0;
    return DispatchElemType(block->elemType, [&]<typename T>() {
        const T element = block->Data<T>()[index];
        if constexpr (kIsWideElement<T>) {
            if (exact) *exact = PackR80(ElementToR80(element));
        }
        return ElementToDouble(element);
    });
}

Error VectSetDouble(VectorBlock*& holder, int64_t index, double value, const PackedR80& exact) {
    if (index < 0) return Error::NegativeIndex;
    if (!holder || index >= holder->count) {
        const auto options = VectOption::Keep | VectOption::ZeroGrowth;
        if (Failed(VectAlloc(holder, index + 1, ElemType::None, options))) {
            return Error::CannotCreateVector;
        }
    }
    VectorBlock& block = *holder;
    DispatchElemType(block.elemType,
                     [&]<typename T>() { block.Data<T>()[index] = ToElement<T>(value, exact); });
    if (block.IsBigString() && block.elemType == ElemType::UInt8 && block.Data()[index] == 0) {
        block.cols = index;
    }
    return Error::None;
}

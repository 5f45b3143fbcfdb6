// Zeroed, locked blocks of the Windows global heap.
//
// Every block has some spare zero bytes behind its content. A text in a block is therefore always
// terminated, and a scanner may look a few characters ahead without testing for the end.
#pragma once

#include "base/bytes.h"

#include <utility>

constexpr size_t kGlobalBlockSlack = 16;

// Null when there is no memory. For blocks that cannot be owned by a GlobalBlock.
[[nodiscard]] void* AllocGlobalBlock(size_t size);
void FreeGlobalBlock(void* block);

class GlobalBlock {
public:
    GlobalBlock() = default;

    // Tests false when there is no memory. A block of size 0 exists and tests true.
    explicit GlobalBlock(size_t size)
        : data_(static_cast<uint8_t*>(AllocGlobalBlock(size))), size_(data_ ? size : 0) {}
    static GlobalBlock CopyOf(ByteView bytes);

    GlobalBlock(GlobalBlock&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    GlobalBlock& operator=(GlobalBlock other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~GlobalBlock() { FreeGlobalBlock(data_); }

    explicit operator bool() const { return data_ != nullptr; }
    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    ByteSpan Bytes() const { return {data_, size_}; }
    std::string_view Text() const { return AsText(Bytes()); }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

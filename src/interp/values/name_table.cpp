#include "interp/values/name_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "platform/win32.h"

std::recursive_mutex g_NameTableLock;

namespace {

constexpr uint32_t kLeastEntryGrowth = 1024;
constexpr uint32_t kLeastPoolGrowth = 8192;
constexpr uint32_t kStartBuckets = 4096;  // One for every two-letter hash.

// The flags that tell what has happened to a table, and that a resize therefore keeps.
constexpr auto kHistoryFlags = Flags<TableFlag>::FromBits(0xFF00);

// The limit on a table's dimensions, counted as if it were one block.
bool IsAllowedSize(uint64_t capacity, uint64_t buckets) {
    constexpr uint64_t kHeaderBytes = 64, kEntryBytes = 8, kBucketBytes = 4;
    constexpr uint64_t kMostBytes = 16 * 1024 * 1024;
    return kHeaderBytes + kEntryBytes * capacity + kBucketBytes * buckets <= kMostBytes;
}

// How much to allocate for `needed` units. A table that has grown once tends to go on, and moving
// it costs far more than address space that is never touched.
size_t Reservation(size_t needed, size_t reserved) {
    constexpr size_t kMostSpare = 1 << 22;
    if (needed <= reserved) return reserved;
    return reserved == 0 ? needed : needed + std::min(3 * needed, kMostSpare);
}

uint32_t ClampTo32Bits(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

}  // namespace

TableSize TableSize::ForBuckets(uint32_t buckets, Flags<TableFlag> flags) {
    if (buckets < 100) return {50, 512, buckets};
    if (flags.Has(TableFlag::LockedPool)) return {1000, 10240, buckets};
    return {200, 2048, buckets};
}

std::unique_ptr<sthashlist> sthashlist::Create(TableSize size, Flags<TableFlag> flags) {
    if (!IsAllowedSize(size.capacity, size.buckets)) return nullptr;
    std::unique_ptr<sthashlist> table(new sthashlist);
    table->size_.buckets = size.buckets;
    if (flags.Has(TableFlag::TwoLetterHash)) {
        table->byStart_.SetBucketCount(kStartBuckets, [](uint32_t) { return 0; });
    }
    if (Failed(table->EnlargeEntries(size.capacity))) return nullptr;
    if (Failed(table->EnlargePool(std::max(size.poolSize, 1u)))) return nullptr;
    if (flags.Has(TableFlag::LockedPool) && !VirtualLock(table->Pool(), table->PoolSize())) {
        return nullptr;
    }
    table->flags_ = flags;
    return table;
}

sthashlist::~sthashlist() {
    if (flags_.Has(TableFlag::LockedPool)) WipeLockedPool();
}

EntryNumber sthashlist::Append(std::string_view name, uint32_t prefix, uint32_t tail) {
    const uint32_t offset = Store(name, prefix, tail, true);
    if (!offset) return kNoEntry;
    if (highest_ == 0) firstEntryStart_ = offset - prefix;
    Link(highest_ + 1, offset, static_cast<uint32_t>(name.size()));
    return highest_;
}

Error sthashlist::Adopt(uint32_t nameOffset, EntryNumber entry) {
    if (entry == kNoEntry || entry > Capacity() || Contains(entry)) return Error::Internal;
    Link(entry, nameOffset, static_cast<uint32_t>(std::strlen(Pool() + nameOffset)));
    return Error::None;
}

Error sthashlist::Relocate(EntryNumber entry, uint32_t prefix, uint32_t tail) {
    if (!Contains(entry)) return Error::Internal;
    const uint32_t offset = Store(Name(entry), prefix, tail, false);
    if (!offset) return Error::OutOfMemory;
    std::memcpy(Pool() + offset - prefix, NameAddress(entry) - prefix, prefix);
    entries_[entry].offset = offset;
    return Error::None;
}

Error sthashlist::SetPoolUsed(uint64_t used) { return TakePool(used, false); }

void sthashlist::Remove(EntryNumber entry) {
    if (!Contains(entry)) return;
    const uint32_t node = entries_[entry].node;
    byName_.Unlink(nodes_[node].hash, node);
    if (HasStartIndex()) byStart_.Unlink(nodes_[node].startHash, node);
    entries_[entry].offset = 0;
    if (entry == highest_) --highest_;
}

void sthashlist::Erase(EntryNumber entry, uint32_t prefix) {
    if (!Contains(entry)) return;
    const uint32_t start = NameOffset(entry) - prefix;
    const uint32_t end = NameOffset(entry) + static_cast<uint32_t>(Name(entry).size()) + 1;
    Move(entry, highest_);
    Remove(highest_);
    if (end < poolUsed_) {
        std::memmove(Pool() + start, Pool() + end, poolUsed_ - end);
        for (EntryNumber other = 1; other <= highest_; ++other) {
            if (entries_[other].offset >= end) entries_[other].offset -= end - start;
        }
    }
    poolUsed_ -= end - start;
}

void sthashlist::Clear() {
    if (highest_ == 0) return;
    for (EntryNumber entry = highest_; entry > 0; --entry) Remove(entry);
    highest_ = 0;
    poolUsed_ = firstEntryStart_;
}

void sthashlist::Swap(EntryNumber a, EntryNumber b) {
    if (!Contains(a) || !Contains(b)) return;
    std::swap(entries_[a], entries_[b]);
    nodes_[entries_[a].node].entry = a;
    nodes_[entries_[b].node].entry = b;
}

void sthashlist::Move(EntryNumber from, EntryNumber to) {
    if (!Contains(from) || !Contains(to)) return;
    const auto [low, high] = std::minmax(from, to);
    Entry* const first = &entries_[low];
    Entry* const last = &entries_[high];
    std::rotate(first, from < to ? first + 1 : last, last + 1);
    for (EntryNumber entry = low; entry <= high; ++entry) {
        nodes_[entries_[entry].node].entry = entry;
    }
}

Error sthashlist::Grow(uint32_t morePool, uint32_t moreEntries) {
    uint64_t capacity = Capacity();
    if (IsCrowded(highest_, capacity)) capacity += std::max(Capacity() / 2, kLeastEntryGrowth);
    capacity = std::max(capacity, uint64_t{Capacity()} + moreEntries);

    uint64_t poolSize = PoolSize();
    if (IsCrowded(poolUsed_, poolSize)) poolSize += std::max(PoolSize() / 2, kLeastPoolGrowth);
    poolSize = std::max({poolSize, uint64_t{poolUsed_} + 1, uint64_t{PoolSize()} + morePool});

    return Resize(ClampTo32Bits(capacity), ClampTo32Bits(poolSize), flags_);
}

Error sthashlist::Resize(uint32_t capacity, uint32_t poolSize, Flags<TableFlag> flags) {
    if (!IsAllowedSize(capacity, Buckets())) return Error::OutOfMemory;
    const std::lock_guard lock(g_NameTableLock);
    if (capacity > Capacity()) RETURN_IF_FAILED(EnlargeEntries(capacity));
    if (poolSize > PoolSize()) RETURN_IF_FAILED(EnlargePool(poolSize));
    flags_ = (flags_ & kHistoryFlags) | flags;
    return Error::None;
}

void sthashlist::Link(EntryNumber entry, uint32_t offset, uint32_t length) {
    const uint32_t node = entries_[entry].node;
    entries_[entry].offset = offset;
    const char* const name = Pool() + offset;
    const uint32_t startHash = length ? TwoLetterHash(name[0], name[1]) : 0;
    nodes_[node] = {Hash({name, length}), startHash, length, entry};
    highest_ = std::max(highest_, entry);
    const bool atHead = flags_.Has(TableFlag::NewestFirst);
    byName_.Link(nodes_[node].hash, node, atHead);
    if (HasStartIndex()) byStart_.Link(nodes_[node].startHash, node, atHead);
}

// Returns the offset of the name's copy, or 0 when there is no room.
uint32_t sthashlist::Store(std::string_view name, uint32_t prefix, uint32_t tail, bool needsEntry) {
    const uintptr_t distance =
        reinterpret_cast<uintptr_t>(name.data()) - reinterpret_cast<uintptr_t>(Pool());
    const bool liesInPool = distance < PoolSize();
    const uint32_t start = poolUsed_;
    if (Failed(TakePool(uint64_t{start} + prefix + name.size() + 1 + tail, needsEntry))) return 0;

    char* const copy = Pool() + start + prefix;
    std::memmove(copy, liesInPool ? Pool() + distance : name.data(), name.size());
    std::memset(copy - prefix, 0, prefix);
    std::memset(copy + name.size(), 0, size_t{tail} + 1);
    return start + prefix;
}

Error sthashlist::TakePool(uint64_t used, bool needsEntry) {
    if (used >= UINT32_MAX) return Error::OutOfMemory;
    const uint32_t before = std::exchange(poolUsed_, static_cast<uint32_t>(used));
    if (used < PoolSize() && !(needsEntry && highest_ >= Capacity())) return Error::None;
    const Error error = Grow();
    if (Failed(error)) poolUsed_ = std::min(poolUsed_, before);
    return error;
}

Error sthashlist::EnlargeEntries(uint32_t capacity) try {
    const size_t reserve = Reservation(capacity + 1, entries_.capacity());
    entries_.reserve(reserve);
    nodes_.reserve(reserve);
    nodes_.resize(capacity + 1);
    if (HasStartIndex()) byStart_.SetNodeCount(capacity, reserve);
    byName_.SetNodeCount(capacity, reserve);
    byName_.SetBucketCount(std::bit_ceil(capacity),
                           [&](uint32_t node) { return nodes_[node].hash; });
    for (auto entry = static_cast<EntryNumber>(entries_.size()); entry <= capacity; ++entry) {
        entries_.push_back({.offset = 0, .node = entry});
    }
    size_.capacity = capacity;
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

Error sthashlist::EnlargePool(uint32_t poolSize) {
    if (flags_.Has(TableFlag::LockedPool)) {
        // Moving would leave the secrets behind in memory that is no longer ours.
        Clear();
        WipeLockedPool();
        return Error::OutOfMemory;
    }
    if (const size_t reserve = Reservation(poolSize, poolReserved_); reserve > poolReserved_) {
        std::unique_ptr<char[]> larger(new (std::nothrow) char[reserve]);
        if (!larger) return Error::OutOfMemory;
        if (pool_) {
            std::memcpy(larger.get(), Pool(), PoolSize());
            flags_.Set(TableFlag::PoolMoved);
            if (keepsOutgrownPools_) outgrownPools_.push_back(std::move(pool_));
        }
        pool_ = std::move(larger);
        poolReserved_ = reserve;
    }
    std::memset(Pool() + PoolSize(), 0, poolSize - PoolSize());
    size_.poolSize = poolSize;
    return Error::None;
}

void sthashlist::WipeLockedPool() {
    SecureZeroMemory(Pool(), PoolSize());
    VirtualUnlock(Pool(), PoolSize());
    flags_.Clear(TableFlag::LockedPool);
}

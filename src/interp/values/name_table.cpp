#include "interp/values/name_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "platform/win32.h"

std::recursive_mutex g_NameTableLock;

SharedGrowthLock::SharedGrowthLock() {
    if (g_RunningThreadMask.load(std::memory_order_relaxed) != 0) {
        lock_ = std::unique_lock(g_NameTableLock);
    }
}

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

std::unique_ptr<NameTable> NameTable::Create(TableSize size, Flags<TableFlag> flags) {
    if (!IsAllowedSize(size.capacity, size.buckets)) return nullptr;
    std::unique_ptr<NameTable> table(new NameTable);
    table->size_.buckets = size.buckets;
    table->searchesInside_ = flags.Has(TableFlag::TwoLetterHash);
    if (Failed(table->EnlargeEntries(size.capacity))) return nullptr;
    if (Failed(table->EnlargePool(std::max(size.poolSize, 1u)))) return nullptr;
    if (flags.Has(TableFlag::LockedPool) && !VirtualLock(table->Pool(), table->PoolSize())) {
        return nullptr;
    }
    table->flags_ = flags;
    return table;
}

NameTable::~NameTable() {
    if (flags_.Has(TableFlag::LockedPool)) WipeLockedPool();
}

void NameTable::BuildIndexesOnDemand() {
    indexesOnDemand_ = true;
    hasNameIndex_ = hasStartIndex_ = false;
}

EntryNumber NameTable::Append(std::string_view name, uint32_t prefix, uint32_t tail,
                              std::optional<uint32_t> hash) {
    EndRest();
    const uint32_t offset = Store(name, prefix, tail, true);
    if (!offset) return kNoEntry;
    if (highest_ == 0) firstEntryStart_ = offset - prefix;
    Link(highest_ + 1, offset, static_cast<uint32_t>(name.size()), hash);
    return highest_;
}

Error NameTable::Adopt(uint32_t nameOffset, EntryNumber entry) {
    EndRest();
    if (entry == kNoEntry || entry > Capacity() || Contains(entry)) return Error::Internal;
    Link(entry, nameOffset, static_cast<uint32_t>(std::strlen(Pool() + nameOffset)));
    return Error::None;
}

Error NameTable::Relocate(EntryNumber entry, uint32_t prefix, uint32_t tail) {
    EndRest();
    if (!Contains(entry)) return Error::Internal;
    const uint32_t offset = Store(Name(entry), prefix, tail, false);
    if (!offset) return Error::OutOfMemory;
    std::memcpy(Pool() + offset - prefix, NameAddress(entry) - prefix, prefix);
    entries_[entry].offset = offset;
    return Error::None;
}

Error NameTable::SetPoolUsed(uint64_t used) { return TakePool(used, false); }

void NameTable::Remove(EntryNumber entry) {
    EndRest();
    if (!Contains(entry)) return;
    Unlink(entries_[entry].node);
    entries_[entry].offset = 0;
    if (entry == highest_) --highest_;
}

Error NameTable::Replace(EntryNumber entry, std::string_view name, uint32_t prefix) {
    EndRest();
    const uint32_t offset = Store(name, prefix, 0, true);
    if (!offset) return Error::OutOfMemory;
    if (!Contains(entry)) {
        poolEnd_ = offset - prefix;
        return Error::None;
    }
    const uint32_t oldStart = NameOffset(entry) - prefix;
    const uint32_t oldSize = BlockSize(entry, prefix);
    Unlink(entries_[entry].node);
    Link(entry, offset, static_cast<uint32_t>(name.size()));
    AddGap(oldStart, oldSize, prefix);
    return Error::None;
}

void NameTable::Erase(EntryNumber entry, uint32_t prefix) {
    EndRest();
    if (!Contains(entry)) return;
    const uint32_t start = NameOffset(entry) - prefix;
    const uint32_t size = BlockSize(entry, prefix);
    Move(entry, highest_);
    Remove(highest_);
    AddGap(start, size, prefix);
}

void NameTable::Clear() {
    EndRest();
    if (highest_ == 0) return;
    for (EntryNumber entry = highest_; entry > 0; --entry) Remove(entry);
    highest_ = 0;
    poolEnd_ = firstEntryStart_;
    gapBytes_ = 0;
}

void NameTable::Swap(EntryNumber a, EntryNumber b) {
    EndRest();
    if (!Contains(a) || !Contains(b)) return;
    ++changes_;
    std::swap(entries_[a], entries_[b]);
    nodes_[entries_[a].node].entry = a;
    nodes_[entries_[b].node].entry = b;
}

void NameTable::Move(EntryNumber from, EntryNumber to) {
    EndRest();
    if (!Contains(from) || !Contains(to)) return;
    ++changes_;
    const auto [low, high] = std::minmax(from, to);
    Entry* const first = &entries_[low];
    Entry* const last = &entries_[high];
    std::rotate(first, from < to ? first + 1 : last, last + 1);
    staleNodesFrom_ = std::min(staleNodesFrom_, low);
}

Error NameTable::Grow(uint32_t morePool, uint32_t moreEntries) {
    return GrowFor(PoolUsed(), morePool, moreEntries);
}

Error NameTable::Resize(uint32_t capacity, uint32_t poolSize, Flags<TableFlag> flags) {
    if (!IsAllowedSize(capacity, Buckets())) return Error::OutOfMemory;
    const std::lock_guard lock(g_NameTableLock);
    EndRest();
    if (capacity > Capacity()) RETURN_IF_FAILED(EnlargeEntries(capacity));
    if (poolSize > PoolSize()) RETURN_IF_FAILED(EnlargePool(poolSize));
    flags_ = (flags_ & kHistoryFlags) | flags;
    return Error::None;
}

bool NameTable::Rest(EntryNumber last, uint32_t end, uint32_t prefix) {
    if (last > highest_ || end > poolEnd_ || gapBytes_ || searchesInside_ || indexesOnDemand_) {
        return false;
    }
    uint32_t next = end;
    for (EntryNumber entry = last + 1; entry <= highest_; ++entry) {
        if (NameOffset(entry) != next + prefix) return false;
        next += BlockSize(entry, prefix);
    }
    if (next != poolEnd_) {
        if (last < highest_) return false;
        EndRest();  // Those that rest already no longer lie behind the pool's end.
    }
    if (last < highest_) restingTo_ = std::max(restingTo_, highest_);
    highest_ = last;
    poolEnd_ = end;
    return true;
}

EntryNumber NameTable::Wake(std::string_view name, uint32_t prefix, uint32_t hash) {
    if (restingTo_ == kNoEntry) return kNoEntry;
    const EntryNumber entry = highest_ + 1;
    const uint32_t offset = entries_[entry].offset;
    const Node& node = nodes_[entries_[entry].node];
    const uint64_t end = uint64_t{offset} + name.size() + 1;
    const bool appendWouldGrow = end >= PoolSize() || highest_ >= Capacity();
    if (offset != poolEnd_ + prefix || appendWouldGrow || node.hash != hash ||
        node.length != name.size()) {
        return kNoEntry;
    }
    // Memory commands may have written over the name meanwhile.
    const char* const stored = Pool() + offset;
    if (!std::equal(name.begin(), name.end(), stored) || stored[name.size()] != '\0') {
        return kNoEntry;
    }
    std::memset(Pool() + poolEnd_, 0, prefix);
    if (highest_ == 0) firstEntryStart_ = poolEnd_;
    poolEnd_ = static_cast<uint32_t>(end);
    highest_ = entry;
    if (highest_ == restingTo_) restingTo_ = kNoEntry;
    return entry;
}

void NameTable::LetRestGo() {
    for (EntryNumber entry = highest_ + 1; entry <= restingTo_; ++entry) {
        Unlink(entries_[entry].node);
        entries_[entry].offset = 0;
    }
    restingTo_ = kNoEntry;
}

// A lookup may build the index it needs. Two threads that looked up at once would build it
// together and could tie a chain into a loop, so building takes the growth lock, and looks again.
const HashChains& NameTable::NameIndex() const {
    if (hasNameIndex_ && staleNodesFrom_ == UINT32_MAX) return byName_;
    const SharedGrowthLock building;
    RefreshNodeEntries();
    if (!hasNameIndex_) {
        BuildIndex(byName_, [&](Node& node) { return node.hash = Hash(NameOf(node)); });
        hasNameIndex_ = true;
    }
    return byName_;
}

const HashChains& NameTable::StartIndex() const {
    if (hasStartIndex_ && staleNodesFrom_ == UINT32_MAX) return byStart_;
    const SharedGrowthLock building;
    RefreshNodeEntries();
    if (!hasStartIndex_) {
        BuildIndex(byStart_, [&](Node& node) {
            const char* const name = NameOf(node).data();
            return node.startHash = node.length ? TwoLetterHash(name[0], name[1]) : 0;
        });
        hasStartIndex_ = true;
    }
    return byStart_;
}

// Every chain takes its nodes in the order of the one list, and so in the order it had.
template <typename HashOf>
void NameTable::BuildIndex(HashChains& index, HashOf hashOf) const {
    index.Clear(index.BucketCount());
    for (uint32_t node = linkOrder_.First(0); node; node = linkOrder_.Next(node)) {
        index.Link(hashOf(nodes_[node]), node, false);
    }
}

void NameTable::RefreshNodeEntries() const {
    if (staleNodesFrom_ == UINT32_MAX) return;
    for (EntryNumber entry = staleNodesFrom_; entry <= highest_; ++entry) {
        nodes_[entries_[entry].node].entry = entry;
    }
    staleNodesFrom_ = UINT32_MAX;
}

void NameTable::Link(EntryNumber entry, uint32_t offset, uint32_t length,
                     std::optional<uint32_t> hash) {
    const uint32_t node = entries_[entry].node;
    entries_[entry].offset = offset;
    Node& linked = nodes_[node];
    linked.length = length;
    linked.entry = entry;
    highest_ = std::max(highest_, entry);
    const bool atHead = flags_.Has(TableFlag::NewestFirst);
    linkOrder_.Link(0, node, atHead);
    const char* const name = Pool() + offset;
    if (hasNameIndex_) {
        linked.hash = hash ? *hash : Hash({name, length});
        byName_.Link(linked.hash, node, atHead);
    }
    if (hasStartIndex_) {
        linked.startHash = length ? TwoLetterHash(name[0], name[1]) : 0;
        byStart_.Link(linked.startHash, node, atHead);
    }
}

void NameTable::Unlink(uint32_t node) {
    ++changes_;
    linkOrder_.Unlink(0, node);
    if (hasNameIndex_) byName_.Unlink(nodes_[node].hash, node);
    if (hasStartIndex_) byStart_.Unlink(nodes_[node].startHash, node);
}

// Returns the offset of the name's copy, or 0 when there is no room.
uint32_t NameTable::Store(std::string_view name, uint32_t prefix, uint32_t tail, bool needsEntry) {
    const uint64_t size = uint64_t{prefix} + name.size() + 1 + tail;
    const bool closesGaps = flags_.Has(TableFlag::LockedPool) || gapBytes_ >= PoolSize() / 4;
    if (gapBytes_ > 0 && closesGaps && poolEnd_ + size > poolReserved_) CloseGaps(name);

    const uintptr_t distance =
        reinterpret_cast<uintptr_t>(name.data()) - reinterpret_cast<uintptr_t>(Pool());
    const bool liesInPool = distance < poolReserved_;
    const uint32_t start = poolEnd_;
    if (Failed(TakePool(start + size, needsEntry))) return 0;

    char* const copy = Pool() + start + prefix;
    std::memmove(copy, liesInPool ? Pool() + distance : name.data(), name.size());
    std::memset(copy - prefix, 0, prefix);
    std::memset(copy + name.size(), 0, size_t{tail} + 1);
    return start + prefix;
}

Error NameTable::TakePool(uint64_t end, bool needsEntry) {
    EndRest();
    if (end >= UINT32_MAX) return Error::OutOfMemory;
    const uint64_t used = end - std::min<uint64_t>(end, gapBytes_);
    if (used >= PoolSize() || (needsEntry && highest_ >= Capacity())) {
        RETURN_IF_FAILED(GrowFor(used, 0, 0));
    }
    RETURN_IF_FAILED(ReservePool(end));
    poolEnd_ = static_cast<uint32_t>(end);
    return Error::None;
}

void NameTable::AddGap(uint32_t start, uint32_t size, uint32_t prefix) {
    if (start + size == poolEnd_) {
        poolEnd_ = start;
    } else {
        gapBytes_ += size;
        gapPrefix_ = prefix;
    }
    std::string_view none;
    if (gapBytes_ > 0 && (highest_ == 0 || gapBytes_ > PoolSize())) CloseGaps(none);
}

// Moves the names down over the gaps, in the order in which they lie, and a text that lies in one
// of them along with it. From where the first name was put, the pool of a table with gaps holds
// nothing but names and gaps.
void NameTable::CloseGaps(std::string_view& text) try {
    std::vector<EntryNumber> names;
    names.reserve(highest_);
    for (EntryNumber entry = 1; entry <= highest_; ++entry) {
        if (Contains(entry)) names.push_back(entry);
    }
    std::ranges::sort(names, {}, [&](EntryNumber entry) { return entries_[entry].offset; });
    uint32_t end = firstEntryStart_;
    for (const EntryNumber entry : names) {
        const uint32_t size = BlockSize(entry, gapPrefix_);
        const char* const from = NameAddress(entry) - gapPrefix_;
        const uintptr_t into =
            reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(from);
        std::memmove(Pool() + end, from, size);
        if (into < size) text = {Pool() + end + into, text.size()};
        entries_[entry].offset = end + gapPrefix_;
        end += size;
    }
    poolEnd_ = end;
    gapBytes_ = 0;
} catch (const std::bad_alloc&) {
    // The gaps stay until the next try; the pool's room grows instead.
}

Error NameTable::GrowFor(uint64_t used, uint32_t morePool, uint32_t moreEntries) {
    uint64_t capacity = Capacity();
    if (IsCrowded(highest_, capacity)) capacity += std::max(Capacity() / 2, kLeastEntryGrowth);
    capacity = std::max(capacity, uint64_t{Capacity()} + moreEntries);

    uint64_t poolSize = PoolSize();
    if (IsCrowded(used, poolSize)) poolSize += std::max(PoolSize() / 2, kLeastPoolGrowth);
    poolSize = std::max({poolSize, used + 1, uint64_t{PoolSize()} + morePool});

    return Resize(ClampTo32Bits(capacity), ClampTo32Bits(poolSize), flags_);
}

// A reader on another thread follows the heads to the links, the nodes and the entries, so these
// grow in the opposite order.
Error NameTable::EnlargeEntries(uint32_t capacity) try {
    const size_t reserve = Reservation(capacity + 1, entries_.capacity());
    Outgrown* const outgrown = keepsOutgrown_ ? &outgrown_ : nullptr;
    ReserveKeeping(entries_, reserve, outgrown);
    ReserveKeeping(nodes_, reserve, outgrown);
    nodes_.resize(capacity + 1);
    linkOrder_.SetNodeCount(capacity, reserve, outgrown);
    byName_.SetNodeCount(capacity, reserve, outgrown);
    if (searchesInside_) byStart_.SetNodeCount(capacity, reserve, outgrown);
    if (linkOrder_.BucketCount() == 0) linkOrder_.Clear(1);
    if (searchesInside_ && byStart_.BucketCount() == 0) byStart_.Clear(kStartBuckets);
    if (const uint32_t buckets = std::bit_ceil(capacity); buckets != byName_.BucketCount()) {
        byName_.Clear(buckets, outgrown);
        hasNameIndex_ = false;
    }
    for (auto entry = static_cast<EntryNumber>(entries_.size()); entry <= capacity; ++entry) {
        entries_.push_back({.offset = 0, .node = entry});
    }
    size_.capacity = capacity;
    if (!indexesOnDemand_) {
        NameIndex();
        if (searchesInside_) StartIndex();
    }
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

Error NameTable::EnlargePool(uint32_t poolSize) {
    if (flags_.Has(TableFlag::LockedPool)) {
        // Moving would leave the secrets behind in memory that is no longer ours.
        Clear();
        WipeLockedPool();
        return Error::OutOfMemory;
    }
    RETURN_IF_FAILED(ReservePool(poolSize));
    // Only a table with gaps may have names beyond its pool.
    const uint32_t zeroFrom = std::max(PoolSize(), gapBytes_ ? poolEnd_ : 0);
    if (poolSize > zeroFrom) std::memset(Pool() + zeroFrom, 0, poolSize - zeroFrom);
    size_.poolSize = poolSize;
    return Error::None;
}

// Beyond the pool that macros see lie the names that have been put behind gaps.
Error NameTable::ReservePool(uint64_t bytes) {
    if (bytes <= poolReserved_) return Error::None;
    if (flags_.Has(TableFlag::LockedPool)) return Error::OutOfMemory;
    const size_t reserve = Reservation(bytes, poolReserved_);
    std::unique_ptr<char[]> larger(new (std::nothrow) char[reserve]);
    if (!larger) return Error::OutOfMemory;
    const bool moves = pool_ != nullptr;
    if (moves) std::memcpy(larger.get(), Pool(), std::max(PoolSize(), poolEnd_));
    pool_.swap(larger);
    if (moves) {
        flags_.Set(TableFlag::PoolMoved);
        if (keepsOutgrown_) outgrownPools_.push_back(std::move(larger));
    }
    poolReserved_ = reserve;
    return Error::None;
}

void NameTable::WipeLockedPool() {
    SecureZeroMemory(Pool(), PoolSize());
    VirtualUnlock(Pool(), PoolSize());
    flags_.Clear(TableFlag::LockedPool);
}

// The interpreter's one kind of symbol table: variables, labels, object members, string lists,
// libraries and the language's own keywords all live in one.
//
// A table maps a name to an entry number, counted from 1. The names lie in one pool of bytes:
//
//     ... | prefix | name | NUL | tail | ...
//
// What prefix and tail hold is up to the table's user (a variable's value and kind, a string's
// text). Macros can see entry numbers, pool offsets and the table's dimensions, so those grow by
// fixed rules. The hash chains are private and sized for speed.
//
// A list replaces and removes items at any place. Closing the hole in the pool at once would move
// every item behind it, so the bytes stay behind as a gap instead: the pool figures leave the gaps
// out, as if they had been closed, and the gaps are closed together once they add up.
//
// A table stays where it is, but its pool moves when it grows. Across any call that adds a name,
// hold an entry number or a pool offset, never an address.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/flags.h"
#include "base/name_hash.h"
#include "interp/values/hash_chains.h"

using EntryNumber = uint32_t;
constexpr EntryNumber kNoEntry = 0;

// The upper 16 bits belong to the table's user.
enum class TableFlag : uint32_t {
    TwoLetterHash = 0x01,  // Names can be searched for inside a text. Counts at creation only.
    CaseSensitive = 0x02,  // Only recorded: every search says for itself whether case matters.
    OneLetterNames = 0x04,
    WholeTextOnly = 0x08,
    NewestFirst = 0x10,  // Of equal names the one added last is found.
    LockedPool = 0x80,   // The pool is kept out of the page file. It cannot grow.
    PoolMoved = 0x100,
};
DECLARE_FLAGS(TableFlag);

struct TableSize {
    uint32_t capacity;  // The largest entry number.
    uint32_t poolSize;
    uint32_t buckets;  // What macros ask for and read back.

    // The size of a table for which only the buckets were chosen.
    static TableSize ForBuckets(uint32_t buckets, Flags<TableFlag> flags = {});
};

struct NameSearch {
    bool caseSensitive = false;
    uint32_t skip = 0;  // Passes over so many names that equal the text.
};

struct NameMatch {
    EntryNumber entry;
    size_t offset;
    size_t length;
};

// Held while a table is resized, and by the RPC threads while they reach into variables.
extern std::recursive_mutex g_NameTableLock;

// Bit n is set while macro thread n runs (run/calls/macro_threads.h), for the whole process.
inline std::atomic<uint32_t> g_RunningThreadMask = 0;

// Holds g_NameTableLock while a macro thread runs, for whoever adds to a table or a store that
// more than one thread can reach. The interpreter thread alone takes no lock: only it or a running
// macro thread starts a macro thread.
class SharedGrowthLock {
public:
    SharedGrowthLock();

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

class NameTable {
public:
    // Null when the table would be too large or there is no memory.
    static std::unique_ptr<NameTable> Create(TableSize size, Flags<TableFlag> flags = {});

    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    ~NameTable();

    EntryNumber Highest() const { return highest_; }
    uint32_t Capacity() const { return size_.capacity; }
    uint32_t Buckets() const { return size_.buckets; }
    uint32_t PoolSize() const { return size_.poolSize; }
    uint32_t PoolUsed() const { return poolEnd_ - gapBytes_; }
    char* Pool() const { return pool_.get(); }
    const void* EntryRecords() const { return entries_.data(); }
    const void* BucketHeads() const { return byName_.Heads(); }
    uint32_t FirstEntryStart() const { return firstEntryStart_; }  // Where Clear lets it begin.
    Flags<TableFlag> GetFlags() const { return flags_; }
    void AddFlags(Flags<TableFlag> flags) { flags_.Set(flags); }

    // An absent entry has offset 0, where the pool holds an empty name. Names end in a NUL.
    uint32_t NameOffset(EntryNumber entry) const {
        return entry <= highest_ ? entries_[entry].offset : 0;
    }
    bool Contains(EntryNumber entry) const { return NameOffset(entry) != 0; }

    // Grows whenever an entry goes or is renamed or renumbered, but not when a new one comes: while
    // it stays, every entry is where it was under its name.
    uint64_t Changes() const { return changes_; }

    // Whether the entry is there under exactly this name, as it was entered. A name in the pool
    // ends in a NUL, and the names asked for hold none.
    bool HasName(EntryNumber entry, std::string_view name) const {
        if (entry > highest_ || entries_[entry].offset == 0) return false;
        // Most names are short, and the loop is quicker than a call of memcmp for them.
        const char* stored = Pool() + entries_[entry].offset;
        for (const char c : name) {
            if (*stored++ != c) return false;
        }
        return *stored == '\0';
    }
    char* NameAddress(EntryNumber entry) const { return Pool() + NameOffset(entry); }
    std::string_view Name(EntryNumber entry) const {
        return {NameAddress(entry), Contains(entry) ? nodes_[entries_[entry].node].length : 0};
    }

    // The entry of this name, in any case, or kNoEntry.
    EntryNumber Find(std::string_view name) const { return Find(name, Hash(name)); }
    EntryNumber Find(std::string_view name, uint32_t hash) const;
    static uint32_t Hash(std::string_view name) { return HashNameNoCase(name); }

    // The look-ups of string lists, which fold ASCII letters only and never find an empty name.
    //
    // Match finds the first of the first `positions` places of the text (0: all) at which a name
    // begins, and there the longest name.
    EntryNumber FindEqual(std::string_view text, NameSearch search) const;
    std::optional<NameMatch> Match(std::string_view text, NameSearch search,
                                   size_t positions = 0) const;

    // The same in RTF, whose markup counts in the offset and the length but is not compared.
    std::optional<NameMatch> MatchRtf(std::string_view rtf, bool caseSensitive) const;
    std::optional<NameMatch> MatchRtfAtStart(std::string_view rtf, bool caseSensitive) const;

    // In a TwoLetterHash table, calls visit(entry) for the names that may begin with these two
    // characters (`second` is NUL for names of one letter), oldest first, while it returns true.
    template <typename Visit>
    void ForEachCandidate(char first, char second, Visit visit) const {
        if (!searchesInside_) return;
        const HashChains& byStart = StartIndex();
        uint32_t node = byStart.First(TwoLetterHash(first, second));
        while (node && visit(nodes_[node].entry)) node = byStart.Next(node);
    }

    // Adds a name as entry Highest() + 1, with zeroed prefix and tail; kNoEntry when there is no
    // room. The name may lie in this table's own pool. A caller that knows its Hash may give it.
    [[nodiscard]] EntryNumber Append(std::string_view name, uint32_t prefix, uint32_t tail = 0,
                                     std::optional<uint32_t> hash = std::nullopt);

    // Makes a name that already lies in the pool the entry of this number, which must be free.
    Error Adopt(uint32_t nameOffset, EntryNumber entry);

    // Copies an entry's prefix and name to the end of the pool, before a new zeroed tail. The old
    // bytes stay where they are, unused.
    Error Relocate(EntryNumber entry, uint32_t prefix, uint32_t tail);

    // Takes or gives back bytes at the end of the pool, which grows when it must.
    Error SetPoolUsed(uint64_t used);

    // Frees an entry number; the other entries and the pool stay as they are.
    void Remove(EntryNumber entry);

    // Gives an entry a new name, which then counts as the newest of its equals. The pool grows
    // as if the name were appended. Without such an entry, nothing but that growth happens.
    //
    // This and Erase are for tables whose entries all have this prefix and no tail.
    [[nodiscard]] Error Replace(EntryNumber entry, std::string_view name, uint32_t prefix);

    // Removes an entry, and closes the gaps in the numbers and in the pool.
    void Erase(EntryNumber entry, uint32_t prefix);

    // Removes all entries and gives their part of the pool back.
    void Clear();

    // A frame keeps the variables behind its parameters from one call of a function to the next,
    // since a function mostly declares the same names in the same order. Rest lets the entries
    // behind `last` rest: they count no longer, look-ups pass them over, and the pool ends at
    // `end`; but they stay where they lie, linked, and Wake brings the next of them back, under
    // exactly the name that it is given, as Append would put that name there. Whatever else adds,
    // removes or moves an entry, or takes or gives back pool, lets the resting entries go for good
    // first, and counts that as a change.
    //
    // The entries behind `last` must lie back to back from `end` up to the pool's end, each its
    // prefix, its name and the NUL; tables with gaps, or searched inside, or with indexes built
    // on demand let none rest. False if they cannot rest; nothing has changed then.
    bool Rest(EntryNumber last, uint32_t end, uint32_t prefix);
    bool HasResting() const { return restingTo_ != kNoEntry; }
    void EndRest() {
        if (restingTo_ != kNoEntry) LetRestGo();
    }

    // The next resting entry, as entry Highest() + 1 with a zeroed prefix, if it rests under this
    // name exactly and Append would not enlarge the table for it; else kNoEntry.
    EntryNumber Wake(std::string_view name, uint32_t prefix, uint32_t hash);

    // Renumbering leaves the pool and the order in which equal names are found alone. Move shifts
    // the entries in between by one place. Both do nothing when an entry is absent.
    void Swap(EntryNumber a, EntryNumber b);
    void Move(EntryNumber from, EntryNumber to);

    // Whether the entries or the pool are three quarters used, so that Grow would enlarge them.
    bool IsCrowded() const {
        return IsCrowded(highest_, Capacity()) || IsCrowded(PoolUsed(), PoolSize());
    }

    // For a table into which macros hold addresses, or that another thread reads while this one
    // adds to it: a pool, an entry list or a hash chain that has gone stale then reaches an old
    // copy, not freed memory.
    void KeepOutgrownStorage() { keepsOutgrown_ = true; }

    // For a table that only the interpreter's thread reaches: its indexes are built when a search
    // first needs them, so that names which are never searched for cost no hashing.
    void BuildIndexesOnDemand();

    // Enlarges whatever is crowded, and in any case by the given amounts.
    Error Grow(uint32_t morePool = 0, uint32_t moreEntries = 0);

    // Enlarges the table to these dimensions and replaces its flags. A locked pool that would
    // have to grow is emptied, wiped and unlocked instead, and the call fails.
    Error Resize(uint32_t capacity, uint32_t poolSize, Flags<TableFlag> flags);

private:
    // The chains link nodes, not entries, so that renumbering only moves entry records. Every
    // entry number, used or free, owns one node.
    //
    // Every linked node also stands in one list, in the order in which it stands in any chain.
    // From that list the two indexes can be built anew at any time: for a list when a search
    // first needs them, and again after a growth; for the other tables at once, so that they are
    // always built when another thread looks a name up.
    //
    // The index state is mutable: a look-up may build an index or refresh the nodes' entry
    // numbers, which renumbering leaves behind from the first entry that it moved.
    struct Entry {
        uint32_t offset;
        uint32_t node;
    };
    struct Node {
        uint32_t hash;       // Valid while the name index is built.
        uint32_t startHash;  // Valid while the start index is built.
        uint32_t length;
        EntryNumber entry;
    };

    NameTable() = default;

    static bool IsCrowded(uint64_t used, uint64_t size) { return used >= size * 3 / 4; }
    static uint32_t TwoLetterHash(char first, char second);
    std::optional<NameMatch> MatchAtStart(std::string_view text, NameSearch& search) const;

    std::string_view NameOf(const Node& node) const {
        return {Pool() + entries_[node.entry].offset, node.length};
    }
    const HashChains& NameIndex() const;
    const HashChains& StartIndex() const;
    template <typename HashOf>
    void BuildIndex(HashChains& index, HashOf hashOf) const;
    void RefreshNodeEntries() const;

    void Link(EntryNumber entry, uint32_t offset, uint32_t length,
              std::optional<uint32_t> hash = std::nullopt);
    void Unlink(uint32_t node);
    uint32_t Store(std::string_view name, uint32_t prefix, uint32_t tail, bool needsEntry);
    Error TakePool(uint64_t end, bool needsEntry);
    uint32_t BlockSize(EntryNumber entry, uint32_t prefix) const {
        return prefix + static_cast<uint32_t>(Name(entry).size()) + 1;
    }
    void LetRestGo();
    void AddGap(uint32_t start, uint32_t size, uint32_t prefix);
    void CloseGaps(std::string_view& text);
    Error GrowFor(uint64_t used, uint32_t morePool, uint32_t moreEntries);
    Error EnlargeEntries(uint32_t capacity);
    Error EnlargePool(uint32_t poolSize);
    Error ReservePool(uint64_t bytes);
    void WipeLockedPool();

    std::unique_ptr<char[]> pool_;
    std::vector<std::unique_ptr<char[]>> outgrownPools_;
    Outgrown outgrown_;  // Of the entry list, the nodes and the chains.
    bool keepsOutgrown_ = false;
    std::vector<Entry> entries_;
    mutable std::vector<Node> nodes_;
    HashChains linkOrder_;
    mutable HashChains byName_;
    mutable HashChains byStart_;
    mutable bool hasNameIndex_ = false;
    mutable bool hasStartIndex_ = false;
    mutable EntryNumber staleNodesFrom_ = UINT32_MAX;
    bool searchesInside_ = false;  // Whether the table was made with TwoLetterHash.
    bool indexesOnDemand_ = false;
    TableSize size_{};
    EntryNumber highest_ = 0;
    EntryNumber restingTo_ = kNoEntry;  // The last resting entry, above highest_.
    uint64_t changes_ = 0;
    size_t poolReserved_ = 0;
    uint32_t poolEnd_ = 1;  // Where the next name goes: what is used, with the gaps.
    uint32_t gapBytes_ = 0;
    uint32_t gapPrefix_ = 0;
    uint32_t firstEntryStart_ = 1;
    Flags<TableFlag> flags_;
};

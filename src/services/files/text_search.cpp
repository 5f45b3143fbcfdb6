// StrSearch, and the hash tables that speed it up in long texts.
#include <algorithm>
#include <new>

#include "algorithms/text/text_hashtab.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "interp/values/vector_views.h"
#include "services/builtins.h"

namespace {

// These share their number with the bits of SearchOption.
enum class Method : uint32_t {
    Hashed = 0x40,
    HashedNoBlanks = 0x1000,
    HashedOnly = 0x4000,
    HashedNoPunctuation = 0x10000,
    Fuzzy = 0xFFF8,  // Any of these.
};

constexpr int32_t kNotFound = -1;
constexpr int32_t kTableCannotTell = -2;
constexpr uint32_t kMayNotBeFirst = 0x80000000;

struct Search {
    std::string_view memory;
    std::string_view pattern;
    Flags<SearchOption> options;
    Flags<Method> method;
    SearchRange range = {};
};

// A negative start stands for none.
Error SetForwardRange(Search& search, int64_t length, int64_t start) {
    start = std::max<int64_t>(start, 0);
    if (length == 0) search.options.Clear(SearchOption::RawMemory);
    const int64_t needed = search.options.Has(SearchOption::RawMemory) ? length : 0;
    if (std::max(start + 1, needed) > std::ssize(search.memory)) return Error::BadAddress;
    search.range.start = start;
    if (length != 0) search.range.count = std::max<int64_t>(length - start, 0);
    return Error::None;
}

// A negative start counts from the end. Before the text, it leaves the range empty.
Error SetBackwardRange(Search& search, int64_t length, int64_t start) {
    search.options.Set(SearchOption::Backwards);
    if (start < 0)
        start += length ? length : StrLenLimit(search.memory.data(), search.memory.size());
    if (start >= std::ssize(search.memory)) return Error::BadAddress;
    while (start > 0 && search.memory[start] == '\0') --start;
    search.range = start < 0 ? SearchRange{0, 0} : SearchRange{size_t(start), size_t(start + 1)};
    return Error::None;
}

// Leaves in the result cells where the match ends and how close the search came to one.
int32_t SearchDirectly(const Search& search, ResultCells& cells) {
    std::optional<TextMatch> match;
    if (search.method.Any(Method::Fuzzy)) {
        const FuzzyResult result =
            SearchFuzzy(search.memory, search.pattern, search.range, search.options);
        match = result.match;
        cells.results[1] = static_cast<int32_t>(result.longestPartial);
        cells.MarkCellsUnsigned(2);
    } else {
        match = SearchPattern(search.memory, search.pattern, search.range, search.options);
    }
    cells.results[0] = match ? static_cast<int32_t>(match->end - search.range.start) : 0;
    return match ? static_cast<int32_t>(match->start) : kNotFound;
}

Spacing HashedSpacing(Flags<Method> method) {
    if (method.Has(Method::HashedNoPunctuation)) return Spacing::NoPunctuation;
    return method.Has(Method::HashedNoBlanks) ? Spacing::NoBlanks : Spacing::SingleBlanks;
}

// What the table leaves open is settled by reading the text, no further than need be.
int32_t SearchHashed(Search search, std::span<const uint32_t> table, ResultCells& cells) {
    constexpr size_t kOverlap = 10;
    const auto [position, isCertain] = HashtabSearch(search.memory, search.pattern, table,
                                                     search.range, HashedSpacing(search.method));
    const int32_t hit = position ? static_cast<int32_t>(*position) : kNotFound;
    if (isCertain) return hit;
    if (search.method.Has(Method::HashedOnly)) {
        return position ? static_cast<int32_t>(hit | kMayNotBeFirst) : kTableCannotTell;
    }
    if (position) {
        search.range.count = std::min(search.range.count, hit + search.pattern.size() + kOverlap);
    }
    const int32_t found = SearchDirectly(search, cells);
    return found != kNotFound ? found : hit;
}

// StrSearch(text, pattern [, flags, length, start, hash table])
Error StrSearch(Invocation& invocation) {
    constexpr int kStart = 4, kTable = 5;
    Search search{.memory = AsText(invocation.ReadableRest(0)).substr(0, INT32_MAX),
                  .pattern = invocation.Text(1),
                  .options = invocation.Options<SearchOption>(2),
                  .method = invocation.Options<Method>(2)};
    if (search.memory.empty()) return Error::BadAddress;

    const int64_t length = invocation.Int(3),
                  start = invocation.Has(kStart) ? invocation.Int(kStart) : -1;
    if (length < 0 || search.options.Has(SearchOption::Backwards)) {
        RETURN_IF_FAILED(SetBackwardRange(search, std::abs(length), start));
        return invocation.Return(
            search.range.count != 0 ? SearchDirectly(search, invocation.Cells()) : kNotFound);
    }
    RETURN_IF_FAILED(SetForwardRange(search, length, start));
    if (!search.method.Has(Method::Hashed) || !invocation.Address(kTable)) {
        return invocation.Return(SearchDirectly(search, invocation.Cells()));
    }
    VectorBlock* const table = VectorWithDataAt(invocation.Address(kTable));
    if (!table) return Error::BadAddress;
    const size_t entries = ElementsOf(table).Bytes().size() / sizeof(uint32_t);
    return invocation.Return(
        SearchHashed(search, {table->Data<uint32_t>(), entries}, invocation.Cells()));
}

// MakeTextHashtab table, text, length [, size in bytes, options, separators]
Error MakeTextHashtab(Invocation& invocation) try {
    const int64_t length = invocation.Int(2);
    const int64_t size = invocation.Has(3) ? invocation.Int(3) : length + length / 4;
    if (size <= 0 || length < 0 || !invocation.Address(1)) return Error::BadParameters;
    const auto text = invocation.ReadableBytes(1, length);
    if (!text) return Error::BadAddress;

    // The old table's variable may be the one that holds the text.
    VectorPtr table;
    const auto entries = std::max<int64_t>(size / sizeof(uint32_t), kLeastHashtabEntries);
    RETURN_IF_FAILED(VectAlloc(table.Holder(), entries, ElemType::UInt32));
    const HashtabCounts counts = ::MakeTextHashtab(AsText(*text), table->Elements<uint32_t>(),
                                                   invocation.UInt32(4), invocation.Text(5));
    invocation.Cells().results[0] = counts.stored;
    invocation.Cells().results[1] = counts.lost;
    return VectCopy(invocation.Holder(0), *table);
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

constexpr Builtin kTextSearchBuiltins[] = {
    {Command::StrSearch, StrSearch},
    {Command::MakeTextHashtab, MakeTextHashtab},
};

}  // namespace

void RegisterTextSearchBuiltins() { RegisterBuiltins(kTextSearchBuiltins); }

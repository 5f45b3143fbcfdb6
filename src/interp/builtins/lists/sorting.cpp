// VectSort and ListSort. Both work out an order first and store it last, so that one variable may
// be given for several parameters.
#include "algorithms/vectors/sorting.h"

#include <new>

#include "algorithms/text/line_order.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/values/string_list.h"
#include "interp/values/vector_views.h"
#include "platform/text_case.h"

namespace {

using Order = std::vector<int32_t>;

constexpr int kIndexParam = 1, kValuesParam = 4;  // Of ListSort.

enum class VectSortOption {
    Descending = 0x01,
    FromGivenOrder = 0x10,
};

// These share their number with the bits of LineOrder.
enum class IndexOption : uint32_t {
    StorePlaces = 0x04,
    Rearrange = 0x40,
    KeepGivenOrder = 0x80,
};

constexpr Collation kUserCollation{
    .byCodes = [](std::string_view a, std::string_view b) { return CompareNoCase(a, b); },
    .byLocale = CompareByLocale,
};

bool HoldsIndexes(VectorBlock* block, size_t count) {
    const ElementView elements = ElementsOf(block);
    const bool typeFits = elements.type == ElemType::Int32 || elements.type == ElemType::UInt32;
    return typeFits && static_cast<size_t>(elements.count) == count;
}

// What an index vector holds, if it is an order of so many things.
std::optional<Order> GivenOrder(VectorBlock* block, size_t count) {
    if (!HoldsIndexes(block, count)) return std::nullopt;
    Order order(block->Data<int32_t>(), block->Data<int32_t>() + count);
    return IsPermutation(order) ? std::optional(std::move(order)) : std::nullopt;
}

Error StoreOrder(Invocation& invocation, int k, const Order& order, bool keepsBlock) {
    VectorBlock*& holder = invocation.Holder(k);
    if (!keepsBlock &&
        Failed(VectAlloc(holder, std::ssize(order), ElemType::Int32, VectOption::NewBlock))) {
        return Error::CannotCreateVector;
    }
    std::ranges::copy(order, holder->Data<int32_t>());
    return Error::None;
}

// VectSort index vector, data [, flags]
Error VectSort(Invocation& invocation) try {
    VectorBlock* const block = invocation.Vector(1);
    if (!block) return Error::WrongParameterType;
    const ElementView data = ElementsOf(block);
    const auto options = invocation.Options<VectSortOption>(2);
    VectorBlock* const index = invocation.Vector(0);

    auto given =
        options.Has(VectSortOption::FromGivenOrder) ? GivenOrder(index, data.count) : std::nullopt;
    Order order = given ? std::move(*given) : NaturalOrder(data.count);
    const bool descending = options.Has(VectSortOption::Descending);
    SortByElements(order, data, descending ? SortDirection::Descending : SortDirection::Ascending);
    if (block->flags.Has(VectFlag::PositionsFromOne)) {
        for (int32_t& position : order) ++position;
    }
    const bool fits = HoldsIndexes(index, order.size()) && index->elemType == ElemType::Int32;
    return StoreOrder(invocation, 0, order, fits);
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

// The orders of a list have an element 0 too, so that element n is about item n.
size_t OrderSize(const NameTable& list) { return size_t{list.Highest()} + 1; }

// Sorts all but the first `fixed` items.
Error SortItems(const Invocation& invocation, const NameTable& list, Flags<LineOrder> flags,
                int32_t fixed, Order& order) {
    order = NaturalOrder(OrderSize(list));
    std::vector<int32_t> values;
    if (flags.Has(LineOrder::ByValues) && invocation.Address(kValuesParam)) {
        const auto bytes = invocation.ReadableBytes(kValuesParam, std::span(order).size_bytes());
        if (!bytes) return Error::BadAddress;
        values.resize(order.size());
        std::memcpy(values.data(), bytes->data(), bytes->size());
    }
    std::vector<std::string_view> lines(order.size());
    for (const int32_t item : order) lines[item] = list.Name(item);
    const size_t first = std::clamp<int64_t>(fixed, 0, list.Highest()) + 1;
    SortLines(std::span(order).subspan(first), lines, values, flags, kUserCollation);
    return Error::None;
}

// Brings the items into the order, which is then the natural one.
void Rearrange(NameTable& list, Order& order) {
    for (int32_t start = 1; start < std::ssize(order); ++start) {
        int32_t place = start;
        while (order[place] != start) {
            list.Swap(place, order[place]);
            place = std::exchange(order[place], place);
        }
        order[place] = place;
    }
}

Error SortInPlace(const Invocation& invocation, NameTable& list, int flagsParam) {
    Order order;
    RETURN_IF_FAILED(SortItems(invocation, list, invocation.Options<LineOrder>(flagsParam),
                               invocation.Int(flagsParam + 1), order));
    Rearrange(list, order);
    return Error::None;
}

Error SortByIndex(Invocation& invocation, NameTable& list) {
    const auto options = invocation.Options<IndexOption>(2);
    Order order;
    if (options.Has(IndexOption::KeepGivenOrder)) {
        auto given = GivenOrder(invocation.Vector(kIndexParam), OrderSize(list));
        if (!given || given->front() != 0) return Error::BadParameters;
        order = std::move(*given);
    } else {
        RETURN_IF_FAILED(SortItems(invocation, list, invocation.Options<LineOrder>(2),
                                   invocation.Int(3), order));
    }

    std::optional<ByteSpan> places;
    if (options.Has(IndexOption::StorePlaces) && invocation.Address(kValuesParam)) {
        places = invocation.WritableBytes(kValuesParam, std::span(order).size_bytes());
        if (!places) return Error::BadAddress;
    }
    if (options.Has(IndexOption::Rearrange)) Rearrange(list, order);
    for (int32_t place = 1; places && place < std::ssize(order); ++place) {
        StoreUnaligned(places->data() + order[place] * sizeof place, place);
    }

    const VarRef index = invocation.Variable(kIndexParam);
    if (index && Failed(index.ChangeVarKind(VarKind::Object))) return Error::CannotCreateVector;
    const bool fits = HoldsIndexes(invocation.Vector(kIndexParam), order.size());
    return StoreOrder(invocation, kIndexParam, order, fits);
}

// ListSort list [, flags, fixed items]
// ListSort list, index vector or 0, flags, fixed items, values
Error ListSort(Invocation& invocation) try {
    NameTable* list;
    RETURN_IF_FAILED(invocation.Lists().Require(invocation.Number(0), list));
    const bool isShortForm = invocation.Count() <= 3;
    if (!invocation.IsVariable(kIndexParam) && !invocation.IsVector(kIndexParam)) {
        if (!invocation.IsNumber(kIndexParam)) return Error::WrongParameterType;
        return SortInPlace(invocation, *list, isShortForm ? 1 : 2);
    }
    const bool holdsFlags =
        invocation.IsNumberVariable(kIndexParam) && invocation.Number(kIndexParam) >= 0;
    return holdsFlags && isShortForm ? SortInPlace(invocation, *list, 1)
                                     : SortByIndex(invocation, *list);
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

constexpr Builtin kSortingBuiltins[] = {
    {Command::VectSort, VectSort},
    {Command::ListSort, ListSort},
};

}  // namespace

void RegisterSortingBuiltins() { RegisterBuiltins(kSortingBuiltins); }

#include "algorithms/vectors/search.h"

#include <algorithm>

namespace {

// Up to this many elements, an index saves nothing.
constexpr int64_t kShortSearch = 20;

template <typename T>
int64_t LocateExtreme(Extreme extreme, std::span<const T> elements, int64_t start, int64_t step) {
    const double sign = extreme == Extreme::Max ? 1 : -1;
    int64_t best = start;
    double record = start < std::ssize(elements) ? sign * ElementToDouble(elements[start]) : 0;
    if constexpr (std::is_same_v<T, int16_t>) {
        // These compete against the end of their range, and position 0 wins if none beats it.
        best = 0;
        record = sign * (extreme == Extreme::Max ? INT16_MIN : INT16_MAX);
    }
    for (int64_t at = start; at >= 0 && at < std::ssize(elements); at += step) {
        if (const double value = sign * ElementToDouble(elements[at]); value > record) {
            record = value;
            best = at;
        }
    }
    return best;
}

// The four bytes from an offset on, with zeros behind the end.
uint32_t WordAt(ByteView bytes, size_t offset) {
    uint32_t word = 0;
    if (bytes.size() - offset >= sizeof word) return LoadUnaligned<uint32_t>(&bytes[offset]);
    std::memcpy(&word, &bytes[offset], bytes.size() - offset);
    return word;
}

bool CanUseIndex(ElementView vector, const SearchKey& search, ElementView index) {
    return vector.HasPlainBits() && search.start >= 0 &&
           vector.EndOfRange(search.start, search.length) - search.start > kShortSearch &&
           (index.type == ElemType::Int32 || index.type == ElemType::UInt32) &&
           index.count > kShortSearch && index.count <= vector.count;
}

// The lowest position in the range among those that the index lists for the key. Nothing when the
// index turns out not to be an ascending list of the vector's first elements.
template <typename T>
std::optional<SortedMatch> Bisect(std::span<const T> elements, std::span<const uint32_t> index,
                                  T key, int64_t start, int64_t end) {
    bool sound = true;
    const auto valueAt = [&](uint32_t position) {
        sound = sound && position < index.size();
        return sound ? elements[position] : T{};
    };
    if (valueAt(index.front()) > valueAt(index.back())) return std::nullopt;

    SortedMatch match;
    auto entry = std::ranges::lower_bound(index, key, {}, valueAt);
    for (; entry != index.end() && valueAt(*entry) == key && sound; ++entry) {
        if (*entry < start || *entry >= end) continue;
        match = {*entry, entry - index.begin()};
        end = *entry;
    }
    return sound ? std::optional(match) : std::nullopt;
}

std::optional<SortedMatch> LookUp(ElementView vector, const SearchKey& search, ElementView index) {
    // The order of the elements says nothing about the order of some of their bits.
    if (search.mask != 0 && search.mask != vector.ElementMask()) return std::nullopt;
    if (search.key > vector.ElementMask()) return SortedMatch{};
    return DispatchElemType(vector.type, [&]<typename T>() -> std::optional<SortedMatch> {
        if constexpr (std::is_integral_v<T>) {
            return Bisect(vector.As<T>(), index.As<uint32_t>(), static_cast<T>(search.key),
                          search.start, vector.EndOfRange(search.start, search.length));
        }
        return std::nullopt;
    });
}

}  // namespace

int64_t VectMaxMinLoc(Extreme extreme, ElementView vector, int64_t start) {
    const int64_t step = start < 0 ? -1 : 1;
    if (start < 0) start += vector.count;
    if (start < 0) return kNotFound;
    return DispatchElemType(vector.type, [&]<typename T>() {
        return LocateExtreme(extreme, vector.As<T>(), start, step);
    });
}

int64_t VectFind(ElementView vector, const SearchKey& search) {
    if (search.start < 0 || !IsKnownElemType(vector.type)) return kNotFound;
    const int64_t end = vector.EndOfRange(search.start, search.length);
    const uint32_t mask = search.mask != 0 ? search.mask : vector.ElementMask();
    const auto find = [&](auto bitsAt) {
        for (int64_t at = search.start; at < end; ++at) {
            if ((bitsAt(at) & mask) == search.key) return at;
        }
        return kNotFound;
    };
    if (vector.HasPlainBits()) {
        return find([bytes = vector.Bytes(), size = vector.ElementSize()](int64_t at) {
            return WordAt(bytes, at * size);
        });
    }
    return DispatchElemType(vector.type, [&]<typename T>() {
        return find([&](int64_t at) { return RoundToInt(ElementToDouble(vector.As<T>()[at])); });
    });
}

SortedMatch VectFindSorted(ElementView vector, const SearchKey& search, ElementView index) {
    if (!CanUseIndex(vector, search, index)) return {VectFind(vector, search)};

    if (const auto listed = LookUp(vector, search, index)) {
        const int64_t start = std::max(search.start, index.count);
        const int64_t rest = vector.EndOfRange(search.start, search.length) - start;
        if (listed->place || rest <= 0) return *listed;
        return {VectFind(vector, {search.key, search.mask, start, rest})};
    }
    const int64_t position = VectFind(vector, search);
    const auto entries = index.As<uint32_t>();
    const auto entry = std::ranges::find(entries, position);
    if (entry == entries.end()) return {position};
    return {position, entry - entries.begin()};
}

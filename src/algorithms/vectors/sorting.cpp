/*
 * Sorts a list of positions by the elements they refer to. The element type is resolved once, then
 * every element becomes a floating-point key, so a single comparison serves all types.
 */
#include "algorithms/vectors/sorting.h"

#include <numeric>

namespace {

// Keys travel with their positions: looking each up in the data would miss the cache.
template <typename Key>
struct Keyed {
    Key key;
    int32_t position;
};

template <typename T>
void SortTyped(std::span<int32_t> order, std::span<const T> data, SortDirection direction) {
    using Key = std::conditional_t<kIsWideElement<T>, R80, double>;
    std::vector<Keyed<Key>> keyed;
    std::vector<int32_t> unordered;
    keyed.reserve(order.size());
    for (const int32_t position : order) {
        const auto key = static_cast<Key>(ElementToR80(data[position]));
        // A NaN compares false with everything, which would break the strict order that the sort
        // relies on.
        if (std::isnan(key)) {
            unordered.push_back(position);
        } else {
            // Negating the key, instead of reversing the result, keeps equal elements in their old
            // order when descending.
            keyed.push_back({direction == SortDirection::Descending ? -key : key, position});
        }
    }
    std::ranges::stable_sort(keyed, {}, &Keyed<Key>::key);
    const auto rest = std::ranges::transform(keyed, order.begin(), &Keyed<Key>::position).out;
    std::ranges::copy(unordered, rest);
}

}  // namespace

std::vector<int32_t> NaturalOrder(size_t count) {
    std::vector<int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

bool IsPermutation(std::span<const int32_t> order) {
    std::vector<bool> seen(order.size());
    // As unsigned, -1 becomes 4294967295 and fails the range test. Without duplicates, n values
    // below n must cover them all.
    for (const uint32_t position : order) {
        if (position >= seen.size() || seen[position]) return false;
        seen[position] = true;
    }
    return true;
}

void SortByElements(std::span<int32_t> order, ElementView data, SortDirection direction) {
    DispatchElemType(data.type, [&]<typename T>() { SortTyped(order, data.As<T>(), direction); });
}

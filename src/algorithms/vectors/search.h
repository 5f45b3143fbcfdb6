// Finding an element of a vector: the largest, the smallest, or the first with a given value.
#pragma once

#include <optional>

#include "algorithms/vectors/element_span.h"

constexpr int64_t kNotFound = -1;

enum class Extreme { Min, Max };

// The position of the first extreme from `start` on. A negative start counts from the end, and the
// search runs backwards from there.
int64_t VectMaxMinLoc(Extreme extreme, ElementView vector, int64_t start);

struct SearchKey {
    uint32_t key = 0;   // Compared as it is: -1 is not among 16-bit elements, 0xFFFF is.
    uint32_t mask = 0;  // 0 means the element's bits. A wider mask takes in the next elements.
    int64_t start = 0;
    int64_t length = 0;  // Not positive: to the end.
};

// The first position in the range whose masked element is the key.
int64_t VectFind(ElementView vector, const SearchKey& search);

struct SortedMatch {
    int64_t position = kNotFound;
    std::optional<int64_t> place;  // Where the index lists the position, if it was of use.
};

// The same result, found sooner through an index that lists positions in ascending order of their
// elements. Elements that were appended since the index was made are searched one by one.
SortedMatch VectFindSorted(ElementView vector, const SearchKey& search, ElementView index);

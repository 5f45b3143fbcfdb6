// Sorting by index: the data stay where they are, and an order lists their positions.
#pragma once

#include <span>
#include <vector>

#include "algorithms/vectors/element_span.h"

enum class SortDirection { Ascending, Descending };

// 0, 1, ... count - 1.
std::vector<int32_t> NaturalOrder(size_t count);

// Whether it holds each of these numbers once.
bool IsPermutation(std::span<const int32_t> order);

// Sorts positions in `data` by their elements. Equal elements keep the order that they had, and
// NaNs come last in either direction.
void SortByElements(std::span<int32_t> order, ElementView data, SortDirection direction);

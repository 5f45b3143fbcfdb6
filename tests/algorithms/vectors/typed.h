// A std::vector as the elements of a vector of the language.
#pragma once

#include <vector>

#include "algorithms/vectors/element_span.h"

using Values = std::vector<double>;
using Bytes = std::vector<uint8_t>;

// Tries the element codes upward from UInt8 until DispatchElemType hands the lambda T itself. T
// must be one of the dispatched types, as only a match ends the loop.
template <typename T>
constexpr ElemType TypeOf() {
    ElemType type = ElemType::UInt8;
    while (!DispatchElemType(type, []<typename U>() { return std::is_same_v<T, U>; })) {
        type = ElemType(int(type) + 1);
    }
    return type;
}

// The span borrows the vector's memory, so it must not be used after the vector is destroyed or
// reallocates.
template <typename T>
ElementSpan Typed(std::vector<T>& elements) {
    return {reinterpret_cast<uint8_t*>(elements.data()), std::ssize(elements), TypeOf<T>()};
}

template <typename T>
ElementView Typed(const std::vector<T>& elements) {
    return {reinterpret_cast<const uint8_t*>(elements.data()), std::ssize(elements), TypeOf<T>()};
}

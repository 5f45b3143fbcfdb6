// The elements of a vector whose type is known only at run time.
//
// A kernel dispatches on the type once and loops over As<T>(). Get and Set are for those that mix
// several vectors of any types.
#pragma once

#include <span>

#include "base/bytes.h"
#include "base/elements.h"

template <typename Byte>
struct BasicElementSpan {
    template <typename T>
    using Element = std::conditional_t<std::is_const_v<Byte>, const T, T>;

    Byte* data = nullptr;
    int64_t count = 0;
    ElemType type = ElemType::Double;

    int ElementSize() const { return VectElemSize(type); }
    std::span<Byte> Bytes() const { return {data, static_cast<size_t>(count * ElementSize())}; }
    bool Contains(int64_t index) const { return index >= 0 && index < count; }

    template <typename T>
    std::span<Element<T>> As() const {
        return {reinterpret_cast<Element<T>*>(data), static_cast<size_t>(count)};
    }

    // 0 outside the vector.
    double Get(int64_t index) const {
        if (!Contains(index)) return 0;
        return DispatchElemType(type,
                                [&]<typename T>() { return ElementToDouble(As<T>()[index]); });
    }

    // Nothing happens outside the vector.
    void Set(int64_t index, double value) const {
        if (!Contains(index)) return;
        DispatchElemType(type, [&]<typename T>() { As<T>()[index] = ToElement<T>(value); });
    }

    // Where `length` elements from `start` on end. A length that is not positive means all.
    int64_t EndOfRange(int64_t start, int64_t length) const {
        return length > 0 && length < count - start ? start + length : count;
    }

    // Whether the bit operations take the elements as they lie in memory. All others take part
    // with their value, rounded to 32 bits.
    bool HasPlainBits() const { return HoldsIntegers(type) && ElementSize() <= 4; }

    // The bits that an element has, of at most 32.
    uint32_t ElementMask() const { return ShiftLeft(1u, 8 * ElementSize()) - 1; }

    operator BasicElementSpan<const Byte>() const requires(!std::is_const_v<Byte>) {
        return {data, count, type};
    }
};

using ElementSpan = BasicElementSpan<uint8_t>;
using ElementView = BasicElementSpan<const uint8_t>;

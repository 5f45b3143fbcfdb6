// The element types of vectors, and the rules by which numbers are stored in them.
//
// Code for many element types is one template, with one dispatch outside its loop:
//
//   DispatchElemType(type, [&]<typename T>() {
//       for (T& element : block.Elements<T>()) element = ToElement<T>(ElementToDouble(element) *
//       2);
//   });
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/arithmetic/r80.h"
#include "base/numbers/convert.h"

// Macros give these as numbers, so a value may be none of them.
enum class ElemType : uint16_t {
    None = 0,
    UInt8 = 1,
    Int16 = 2,
    UInt16 = 3,
    Int32 = 4,
    Float = 5,
    UInt32 = 6,
    Int8 = 7,
    Double = 8,
    Int64 = 9,
    Extended = 10,
    UInt64 = 11,
    Hn = 12,  // The 32-bit words of one Hn number.
    RealMatrix = 13,
    ComplexMatrix = 14,  // Counted and indexed as doubles: real part, imaginary part.
    RawDouble = 15,      // Eight bytes, read and written as a double.
};

// Calls visitor.operator()<T>() with the C++ type of an element. For a type that has none it
// calls nothing and returns a default value.
template <typename Visitor>
constexpr auto DispatchElemType(ElemType type, Visitor&& visitor) {
    switch (type) {
        case ElemType::UInt8: return visitor.template operator()<uint8_t>();
        case ElemType::Int8: return visitor.template operator()<int8_t>();
        case ElemType::Int16: return visitor.template operator()<int16_t>();
        case ElemType::UInt16: return visitor.template operator()<uint16_t>();
        case ElemType::Int32: return visitor.template operator()<int32_t>();
        case ElemType::UInt32:
        case ElemType::Hn: return visitor.template operator()<uint32_t>();
        case ElemType::Int64: return visitor.template operator()<int64_t>();
        case ElemType::UInt64: return visitor.template operator()<uint64_t>();
        case ElemType::Float: return visitor.template operator()<float>();
        case ElemType::Extended: return visitor.template operator()<PackedR80>();
        case ElemType::Double:
        case ElemType::RealMatrix:
        case ElemType::ComplexMatrix:
        case ElemType::RawDouble: return visitor.template operator()<double>();
        default: return decltype(visitor.template operator()<double>())();
    }
}

constexpr bool IsKnownElemType(ElemType type) {
    return type >= ElemType::UInt8 && type <= ElemType::RawDouble;
}

constexpr bool HoldsDoubles(ElemType type) {
    return DispatchElemType(type, []<typename T>() { return std::is_same_v<T, double>; });
}

constexpr bool HoldsIntegers(ElemType type) {
    return DispatchElemType(type, []<typename T>() { return std::is_integral_v<T>; });
}

// The packed type codes of the memory built-ins carry their size in the low four bits.
constexpr int VectElemSize(ElemType type) {
    if (!IsKnownElemType(type)) return static_cast<int>(type) & 0x0F;
    return DispatchElemType(type, []<typename T>() { return int{sizeof(T)}; });
}

// The elements that hold more digits than a double.
template <typename T>
constexpr bool kIsWideElement =
    std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, PackedR80>;

// Exact for every element.
template <typename T>
R80 ElementToR80(T element) {
    if constexpr (std::is_same_v<T, PackedR80>) {
        return UnpackR80(element);
    } else {
        return element;
    }
}

template <typename T>
double ElementToDouble(T element) {
    if constexpr (std::is_same_v<T, PackedR80>) {
        return static_cast<double>(UnpackR80(element));
    } else {
        return static_cast<double>(element);
    }
}

// A NaN of either sign has no integer to round to, so an integer element takes it as 0, whichever
// way it comes in: a store, a fill, a copy or a conversion. Every conversion into an integer asks
// this first.
template <typename T>
bool IsNanForInteger(R80 x) {
    return std::is_integral_v<T> && std::isnan(x);
}

// What an integer element receives for a value that does not even fit its intermediate integer.
template <typename T>
T SaturatedElement(double x) {
    using Limits = std::numeric_limits<T>;
    if (!std::signbit(x)) return Limits::max();
    return Limits::is_signed && sizeof(T) >= 4 ? -Limits::max() : Limits::min();
}

// A number as an element. Integers are rounded half away from zero, into 64 bits for uint32_t and
// the 64-bit types, else into 32. From there uint8_t and the 16-bit types clamp; int8_t, uint32_t
// and uint64_t wrap around, so that -1 sets all bits.
template <typename T>
T ToElement(double x) {
    if (IsNanForInteger<T>(x)) return T{0};
    if constexpr (std::is_same_v<T, PackedR80>) {
        return PackR80(x);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(x);
    } else if constexpr (sizeof(T) == 8 || std::is_same_v<T, uint32_t>) {
        const double shifted = AddHalfAway(x);
        const double limit = std::is_same_v<T, uint64_t> ? kTwoPow64 : kTwoPow63;
        if (!(shifted >= -kTwoPow63 && shifted < limit)) return SaturatedElement<T>(x);
        return static_cast<T>(TruncToUInt64(shifted));
    } else {
        const double shifted = AddHalfAway(x);
        if (!(shifted > -kTwoPow31 - 1 && shifted < kTwoPow31)) return SaturatedElement<T>(x);
        const auto rounded = static_cast<int32_t>(shifted);
        using Limits = std::numeric_limits<T>;
        if constexpr (std::is_same_v<T, int8_t>) return static_cast<T>(rounded);
        return static_cast<T>(std::clamp<int32_t>(rounded, Limits::min(), Limits::max()));
    }
}

// An extended value as an int64_t or uint64_t element, rounded half to even.
template <typename T>
T ExtendedToElement(R80 x) {
    static_assert(std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>);
    if (IsNanForInteger<T>(x)) return T{0};
    if constexpr (std::is_same_v<T, int64_t>) {
        return R80ToInt64(x);
    } else {
        return R80ToUInt64(x);
    }
}

// The same for a number that may carry an extended copy, which a wide element takes instead.
template <typename T>
T ToElement(double x, const PackedR80& exact) {
    if constexpr (std::is_same_v<T, PackedR80>) {
        if (exact.HasValue()) return exact;
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
        if (exact.HasValue()) return ExtendedToElement<T>(UnpackR80(exact));
    }
    return ToElement<T>(x);
}

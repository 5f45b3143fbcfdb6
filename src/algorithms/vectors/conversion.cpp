/*
 * Copies elements while changing their type. MemCopyConv first settles which types are really read
 * and written, then moves the bytes as they are if both are equal. Otherwise a Converter reads
 * chunks of doubles and writes them out as the destination type; pairs of wide types bypass the
 * doubles. The Converter relies on areas that do not overlap, so an overlapping source is copied
 * beforehand.
 */
#include "algorithms/vectors/conversion.h"

#include <array>
#include <vector>

#include "base/bytes.h"

namespace {

// What an extended value becomes that is too large for a double.
constexpr double kBeyondDoubles = 1e32;
constexpr size_t kChunk = 256;
constexpr size_t kTripleSize = 3;

// Hn to Hn stays as it is. Otherwise Hn is written as three bytes and read as a double, so Hn to
// Double ends as a plain move. Resolving twice changes nothing, which the size methods rely on
// when called on a resolved conversion.
Conversion Resolved(Conversion conversion) {
    if (conversion.destination == conversion.source) return conversion;
    if (conversion.destination == ElemType::Hn) conversion.destination = kThreeBytes;
    if (conversion.source == ElemType::Hn) conversion.source = ElemType::Double;
    return conversion;
}

bool IsSubByte(ElemType type) { return type == kOneBit || type == kTwoBits || type == kFourBits; }

bool IsWide(ElemType type) {
    return DispatchElemType(type, []<typename T>() { return kIsWideElement<T>; });
}

// For types below a byte the element size counts bits, so the total is rounded up: three elements
// of four bits take 2 bytes.
uint64_t Bytes(ElemType type, uint64_t count) {
    const uint64_t size = count * VectElemSize(type);
    return IsSubByte(type) ? (size + 7) / 8 : size;
}

// Where an element of fewer than eight bits lies.
struct Field {
    size_t byte;
    int shift;
    int highest;

    Field(ElemType type, size_t index, Flags<ConvertOption> options) {
        const int bits = VectElemSize(type);
        byte = index * bits / 8;
        shift = index * bits % 8;
        highest = (1 << bits) - 1;
        // Mirrors the place within the byte: element 1 of two bits goes from shift 2 to shift 4.
        if (options.Has(ConvertOption::HighBitsFirst)) shift = 8 - bits - shift;
    }
};

template <typename T>
double Widen(T element) {
    const double value = ElementToDouble(element);
    return std::is_same_v<T, PackedR80> && std::isinf(value) ? kBeyondDoubles : value;
}

template <typename T>
T Narrow(double value) {
    if (IsNanForInteger<T>(value)) return T{0};
    if constexpr (!std::is_integral_v<T>) {
        return ToElement<T>(value);
    } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, int32_t>) {
        // Keeps the low bits instead of saturating: 200 becomes -56 as int8_t.
        return static_cast<T>(RoundToInt(value));
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        // The upper half of uint64_t lies beyond the range of a signed 64-bit result.
        return TruncToUInt64(AddHalfAway(value));
    } else if constexpr (sizeof(T) >= sizeof(uint32_t)) {
        // Going through 64 bits covers all of uint32_t, and -1 wraps to 4294967295.
        return static_cast<T>(RoundToInt64(value));
    } else {
        return RoundSaturated<T>(value);
    }
}

class Converter {
public:
    Converter(void* to, const void* from, const Conversion& conversion)
        : to_(static_cast<uint8_t*>(to)),
          from_(static_cast<const uint8_t*>(from)),
          how_(conversion) {}

    // Going through a chunk of doubles takes one loop for each type, not one for each pair.
    void Convert(size_t first, size_t count) const {
        // A double has 53 bits of precision, too few for 64-bit values.
        if (IsWide(how_.source) && IsWide(how_.destination)) return ConvertExactly(first, count);
        std::array<double, kChunk> chunk;
        for (const size_t end = first + count; first < end; first += kChunk) {
            const auto values = std::span(chunk).first(std::min(kChunk, end - first));
            Read(first, values);
            Write(first, values);
        }
    }

private:
    template <typename T>
    T Load(size_t index) const {
        return LoadUnaligned<T>(from_ + index * sizeof(T));
    }

    template <typename T>
    void Store(size_t index, T element) const {
        StoreUnaligned(to_ + index * sizeof(T), element);
    }

    void ConvertExactly(size_t first, size_t count) const {
        for (size_t at = first; at < first + count; ++at) {
            // Signedness matters: eight bytes of 0xFF are -1 as int64_t but 2^64 - 1 as uint64_t.
            const R80 value = how_.source == ElemType::Extended ? UnpackR80(Load<PackedR80>(at))
                              : how_.source == ElemType::Int64  ? R80(Load<int64_t>(at))
                                                                : R80(Load<uint64_t>(at));
            how_.destination == ElemType::Extended ? Store(at, PackR80(value))
                                                   : Store(at, ExtendedToElement<uint64_t>(value));
        }
    }

    void Read(size_t at, std::span<double> values) const {
        if (IsSubByte(how_.source)) {
            for (double& value : values) {
                const Field field(how_.source, at++, how_.options);
                value = from_[field.byte] >> field.shift & field.highest;
            }
        } else if (how_.source == kThreeBytes) {
            for (double& value : values) {
                // Must be zero, because only three of its four bytes are filled.
                uint32_t word = 0;
                std::memcpy(&word, from_ + kTripleSize * at++, kTripleSize);
                value = word;
            }
        } else if (!IsKnownElemType(how_.source)) {
            // The chunk is uninitialized, so an unknown type has to supply values too.
            std::ranges::fill(values, 0.0);
        }
        DispatchElemType(how_.source, [&]<typename T>() {
            for (double& value : values) value = Widen(Load<T>(at++));
        });
    }

    void Write(size_t at, std::span<const double> values) const {
        if (IsSubByte(how_.destination)) {
            for (const double value : values) {
                const Field field(how_.destination, at++, how_.options);
                // Limited to a byte, then to the field: 300 becomes 255 and, in four bits, 15.
                const int bits = std::min<int>(RoundSaturated<uint8_t>(value), field.highest);
                // Clears this field alone, as its neighbours in the byte may be written already or
                // lie outside the count.
                to_[field.byte] &= ~(field.highest << field.shift);
                to_[field.byte] |= bits << field.shift;
            }
        } else if (how_.destination == kThreeBytes) {
            for (const double value : values) {
                const uint32_t word = Narrow<uint32_t>(value);
                // Leaves out the highest byte, so 0x01000002 is stored as 2.
                std::memcpy(to_ + kTripleSize * at++, &word, kTripleSize);
            }
        }
        DispatchElemType(how_.destination, [&]<typename T>() {
            for (const double value : values) Store(at++, Narrow<T>(value));
        });
    }

    uint8_t* to_;
    const uint8_t* from_;
    Conversion how_;
};

// A negative distance wraps to a huge number, so each test holds only if one area starts inside
// the other. Starts of 100 and 105 overlap if the first area has 10 bytes, as 5 < 10.
bool Overlap(const void* a, uint64_t aSize, const void* b, uint64_t bSize) {
    const auto aStart = reinterpret_cast<uintptr_t>(a), bStart = reinterpret_cast<uintptr_t>(b);
    return aStart - bStart < bSize || bStart - aStart < aSize;
}

}  // namespace

uint64_t Conversion::DestinationBytes(uint64_t count) const {
    return Bytes(Resolved(*this).destination, count);
}

uint64_t Conversion::SourceBytes(uint64_t count) const {
    return Bytes(Resolved(*this).source, count);
}

void MemCopyConv(void* destination, const void* source, size_t count,
                 const Conversion& conversion) {
    if (count == 0) return;
    const Conversion how = Resolved(conversion);
    const size_t sourceBytes = how.SourceBytes(count);
    const bool skips =
        how.source == ElemType::Extended && how.options.Has(ConvertOption::SkipEmptyExtended);
    // Skipping has to look at each element, so it rules out the plain move even from Extended to
    // Extended.
    if (how.destination == how.source && !skips) {
        std::memmove(destination, source, sourceBytes);
        return;
    }

    const auto* from = static_cast<const uint8_t*>(source);
    // Has to outlive the converter, which points into it. Elements may change size, so writing in
    // place could destroy some not read yet.
    std::vector<uint8_t> copy;
    if (Overlap(destination, how.DestinationBytes(count), from, sourceBytes)) {
        copy.assign(from, from + sourceBytes);
        from = copy.data();
    }
    const Converter converter(destination, from, how);
    if (!skips) return converter.Convert(0, count);
    for (size_t at = 0; at < count; ++at) {
        if (LoadUnaligned<PackedR80>(from + at * sizeof(PackedR80)).HasValue()) {
            // Source and destination share the index, so a skipped element leaves its destination
            // place untouched.
            converter.Convert(at, 1);
        }
    }
}

/*
 * Runs bytes through tables of 256 entries, as a translation or as counters.
 */
#include "algorithms/vectors/byte_tables.h"

#include <algorithm>

void ByteTransl(ByteSpan data, const ByteTable& table) {
    for (uint8_t& byte : data) byte = table[byte];
}

void ByteKeying(ByteSpan destination, ByteView source, const ByteTable& table, int64_t key) {
    for (size_t k = 0; k < source.size(); ++k) {
        // A key outside 0 to 255 equals no byte, so everything is translated.
        if (source[k] != key) destination[k] = table[source[k]];
    }
}

void ByteHisto(std::span<uint32_t, kByteValues> counters, ByteView rows, size_t stride,
               size_t width) {
    // A last row shorter than the stride is not counted.
    for (; stride > 0 && rows.size() >= stride; rows = rows.subspan(stride)) {
        for (const uint8_t byte : rows.first(std::min(width, stride))) ++counters[byte];
    }
}

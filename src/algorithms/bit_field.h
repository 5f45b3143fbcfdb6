// Fields of up to 32 bits at any bit position in a run of bytes.
#pragma once

#include <cstdint>

#include "base/bytes.h"

enum class BitOrder {
    LowFirst,   // Bit 0 is the lowest of the first byte, and the field's lowest bit comes first.
    HighFirst,  // Bit 0 is the highest of the first byte, as in network protocols.
};

struct BitField {
    static constexpr int kMaxWidth = 32;

    uint64_t position = 0;
    int width = 1;
    BitOrder order = BitOrder::LowFirst;

    uint64_t FirstByte() const { return position / 8; }
    size_t ByteCount() const { return width == 0 ? 0 : (position % 8 + width + 7) / 8; }
};

// Bits beyond the bytes read as 0 and are not written. Only the field's own bytes are touched.
uint32_t ReadBitField(ByteView bytes, BitField field);
void WriteBitField(ByteSpan bytes, BitField field, uint32_t value);

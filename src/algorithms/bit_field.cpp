/*
 * Gathers the bytes that a field touches into a 64-bit window, in which the field is one unbroken
 * run of bits whichever order it has. Reading masks and shifts that window; writing replaces the
 * masked bits and stores the same bytes back.
 */
#include "algorithms/bit_field.h"

#include <algorithm>

namespace {

// The bytes that a field touches, joined into one number in the field's bit order.
struct Window {
    Window(ByteView bytes, BitField field) : field(field) {
        // Without this return the subtraction below would wrap for a field that starts behind the
        // end.
        if (field.FirstByte() >= bytes.size()) return;
        count = std::min<uint64_t>(field.ByteCount(), bytes.size() - field.FirstByte());
        for (size_t i = 0; i < count; ++i) {
            bits |= uint64_t{bytes[field.FirstByte() + i]} << ShiftOfByte(i);
        }
    }

    size_t ShiftOfByte(size_t i) const {
        return 8 * (field.order == BitOrder::LowFirst ? i : field.ByteCount() - 1 - i);
    }

    // HighFirst at position 3 with width 7 touches 2 bytes, so the shift is 16 - 3 - 7 = 6. Width
    // 0 touches none, and the subtraction would wrap.
    size_t ShiftOfField() const {
        const size_t offset = field.position % 8;
        if (field.order == BitOrder::LowFirst || field.width == 0) return offset;
        return 8 * field.ByteCount() - offset - field.width;
    }

    uint64_t Mask() const { return ((uint64_t{1} << field.width) - 1) << ShiftOfField(); }

    BitField field;
    size_t count = 0;
    uint64_t bits = 0;
};

}  // namespace

uint32_t ReadBitField(ByteView bytes, BitField field) {
    const Window window(bytes, field);
    return static_cast<uint32_t>((window.bits & window.Mask()) >> window.ShiftOfField());
}

void WriteBitField(ByteSpan bytes, BitField field, uint32_t value) {
    const Window window(bytes, field);
    const uint64_t placed = uint64_t{value} << window.ShiftOfField();
    const uint64_t bits = (window.bits & ~window.Mask()) | (placed & window.Mask());
    for (size_t i = 0; i < window.count; ++i) {
        bytes[field.FirstByte() + i] = static_cast<uint8_t>(bits >> window.ShiftOfByte(i));
    }
}

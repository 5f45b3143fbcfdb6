// Handles: numbers that stand for an object or a string list.
//
// A handle is a NaN whose low half counts from a base, so arithmetic can tell it from a number and
// refuse it. Copy handles as doubles or as bits, never through an extended value.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

struct HandleFamily {
    uint32_t high;
    uint32_t base;
    uint32_t count;

    constexpr double Handle(uint32_t slot) const {
        return std::bit_cast<double>(uint64_t{high} << 32 | (base + slot));
    }

    // The slot that a number names, whether or not anything lives there.
    constexpr std::optional<uint32_t> Slot(double value) const {
        const uint64_t slot = std::bit_cast<uint64_t>(value) - (uint64_t{high} << 32 | base);
        return slot < count ? std::optional<uint32_t>(slot) : std::nullopt;
    }
};

constexpr HandleFamily kObjectHandles{0xFFFB59C7, 0x133C2F72, 4096};
constexpr HandleFamily kListHandles{0x7FFD795D, 0x18D391FA, 32};

constexpr bool IsHandle(double value) {
    return value != value && (kObjectHandles.Slot(value) || kListHandles.Slot(value));
}

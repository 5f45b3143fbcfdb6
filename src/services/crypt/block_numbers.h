// Block numbers as macros give them.
//
// A double cannot hold every 64-bit number, let alone two. So a negative value stands for the
// address of a record with the block number and the extra word.
#pragma once

#include <optional>

#include "algorithms/crypto/block_cipher.h"
#include "base/numbers/convert.h"
#include "platform/memory/address_probe.h"

// Reads the whole record, or just its block number. Nothing for a bad address.
inline std::optional<BlockNumbers> BlockNumbersAt(double address,
                                                  size_t size = sizeof(BlockNumbers)) {
    const auto* record = reinterpret_cast<const void*>(RoundToInt64(address));
    if (!IsReadable(record, size)) return std::nullopt;
    BlockNumbers numbers;
    std::memcpy(static_cast<void*>(&numbers), record, size);
    return numbers;
}

inline std::optional<BlockNumbers> BlockNumbersFrom(double value) {
    if (value < 0) return BlockNumbersAt(-value);
    return BlockNumbers{TruncToUInt64(AddHalfAway(value))};
}

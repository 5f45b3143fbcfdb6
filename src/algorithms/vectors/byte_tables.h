// Tables with one entry for each value of a byte: translating bytes, and counting them.
#pragma once

#include <array>

#include "base/bytes.h"

constexpr size_t kByteValues = 256;

// A copy of the macro's table, which may well lie inside the data.
using ByteTable = std::array<uint8_t, kByteValues>;

void ByteTransl(ByteSpan data, const ByteTable& table);

// Translates the source into the destination, which stays as it is wherever the source has the key.
void ByteKeying(ByteSpan destination, ByteView source, const ByteTable& table, int64_t key);

// Adds to the counters the first `width` bytes of every row of `stride` bytes.
void ByteHisto(std::span<uint32_t, kByteValues> counters, ByteView rows, size_t stride,
               size_t width);

// The reader of deflate data. It trusts nothing in its input.
#pragma once

#include <vector>

#include "base/bytes.h"

namespace deflate {

// Thrown for data that cannot be decoded. It never leaves GunzipBuffer.
struct Fault {
    std::string_view message;
};

constexpr Fault kUnexpectedEnd{"unexpected end"};
constexpr Fault kOutOfMemory{"out of memory"};

// Appends the contents of the blocks up to the final one, and returns the input behind them.
// After a fault, `out` holds all that came before it. It never grows beyond `maxSize`.
ByteView Decompress(ByteView input, std::vector<uint8_t>& out, size_t maxSize);

}  // namespace deflate

// The first half of the compressor: finds where the input repeats itself.
//
// The input passes through a window of 64 KB. Hash chains link the places in it that begin with
// the same three bytes, and the level says how hard they are searched. All limits are those of
// the gzip program, so the same data gives the same blocks.
#pragma once

#include <vector>

#include "base/bytes.h"

namespace deflate {

// Appends the blocks for the input. The level is 1 to 9.
void Compress(ByteView input, int level, std::vector<uint8_t>& out);

}  // namespace deflate

// The block of zeros that a macro gets from !Buffer, to hand to a library for it to fill.
#pragma once

#include "platform/memory/global_block.h"

// Lasts until !Buffer is asked for another size.
inline GlobalBlock g_ScratchBuffer;

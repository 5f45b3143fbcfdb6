// The generator behind the function Random, as far as the input recorder has to know it.
#pragma once

#include "platform/random.h"

// A replay puts the recorded words here, and so sees the numbers that the recording saw.
inline RandomState g_RandomWords;

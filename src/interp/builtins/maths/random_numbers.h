// The generator behind the function Random, as far as the input recorder has to know it.
#pragma once

#include "platform/system/random.h"

inline RandomState g_RandomWords;

// From now on the draws depend on g_RandomWords alone. Unless the macro has given a seed, the words
// are stirred first, so that no two recordings are alike.
void MakeRandomRepeatable();

// Lets the draws repeat those that followed when g_RandomWords had this value.
void RepeatRandomFrom(RandomState words);

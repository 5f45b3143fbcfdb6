// The generator behind the function Random, as far as the input recorder has to know it.
#pragma once

#include "platform/system/random.h"

// The words of the run's generator, before the next draw.
RandomState RandomWords();

// From now on the draws depend on the generator's words alone. Unless the macro has given a seed,
// the words are stirred first, so that no two recordings are alike.
void MakeRandomRepeatable();

// Lets the draws repeat those that followed when the words had this value.
void RepeatRandomFrom(RandomState words);

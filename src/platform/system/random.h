// The program's random numbers: the generators of algorithms/random, fed by the machine's clocks
// and the system's entropy. For keys use platform/system/system_random.h instead.
//
// Nothing here is locked. Threads that draw at the same time only get other random values.
#pragma once

#include "algorithms/random/random_filler.h"

// Fills exactly these bytes with elements of the type. Callers that want a sequence of their own
// pass a state; the others share one. False if `keepGoing` gave up (see RandomFiller::Fill).
bool VectRandom(ByteSpan elements, ElemType type, RandomMode mode = RandomMode::Mixed,
                Flags<RandomOption> options = {}, RandomState* state = nullptr,
                const KeepGoing& keepGoing = nullptr);

// See ScalarRandom::Draw.
double Random(int32_t range, int32_t request);

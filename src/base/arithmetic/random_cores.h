// The three sources of random words behind VectRandom. None of them is fit for keys.
//
// The plain one is a multiply-with-carry generator, whose sequence a macro can repeat from a seed.
// The mixed one stirs the processor's time-stamp counter into it, and the third is that counter
// itself. Each fills its output with 32-bit words; a last word that does not fit is cut.
#pragma once

#include <cstdint>

#include "base/bytes.h"

struct RandomState {
    uint32_t value = 0;
    uint32_t carry = 0;
};

// The first four bytes of SHA-256("Quodra random mixer 1").
constexpr uint32_t kDefaultRotatingWord = 0xB991BD83;

// What the mixed generator has gathered from the counter so far.
struct RandomMixer {
    uint32_t rotating = kDefaultRotatingWord;
    uint32_t ticks = 0;
};

uint64_t ReadTimestampCounter();

void RandomFillMwc(ByteSpan output, RandomState& state);

// The mask selects the bits of the plain generator that take part.
void RandomFillMixed(ByteSpan output, RandomState& state, RandomMixer& mixer, uint32_t mask);

// Advances the state and the mixer as RandomFillMixed does.
void RandomFillTimestamp(ByteSpan output, RandomState& state, RandomMixer& mixer);

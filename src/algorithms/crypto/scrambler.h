// StrCryptA, the reversible text scrambler.
//
// It hides a text from a casual reader and is no cipher: the key has 32 bits. The length stays,
// and by default so does the class of every byte (control character, digit or sign, letter), so
// that a text remains a text without a NUL.
#pragma once

#include "base/bytes.h"
#include "base/flags.h"

// Unscrambling needs the flags of the scrambling with Unscramble added.
enum class Scramble : uint32_t {
    Unscramble = 0x01,
    SelfInverse = 0x02,  // Together with Unscramble: a plain XOR stream, also its own inverse.
    OneMorePass = 0x04,
    TwoPassesFewer = 0x08,
    KeepLineStructure = 0x10,  // Tabs, line ends and all else below 0x10 keep their values.
    WholeBytes = 0x30,         // Any byte may become any other, NUL included.
    SwapAtOtherEnd = 0x40,
    NoSwap = 0x80,
};
DECLARE_FLAGS(Scramble);

void StrCryptA(ByteSpan text, uint32_t key, Flags<Scramble> flags);

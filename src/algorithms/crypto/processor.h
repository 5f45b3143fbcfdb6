// Which of the processor's own cipher instructions the digests and AES use.
//
// Both are found at start-up. Without them portable code computes the same results from the same
// contexts, which the tests check by switching them off.
#pragma once

struct CryptoInstructions {
    bool aes = false;
    bool sha = false;
};

extern CryptoInstructions g_CryptoInstructions;

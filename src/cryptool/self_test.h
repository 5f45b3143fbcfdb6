// The self-test of -t: shows a text going through the ciphers and coming back.
//
// Two stored ciphertexts show that this build still opens what earlier ones encrypted.
#pragma once

#include <cstdint>

void RunSelfTest(int32_t blockNumber);

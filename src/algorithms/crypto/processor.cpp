#include "algorithms/crypto/processor.h"

CryptoInstructions g_CryptoInstructions = [] {
    __builtin_cpu_init();
    return CryptoInstructions{
        .aes = __builtin_cpu_supports("aes") != 0,
        .sha = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1")};
}();

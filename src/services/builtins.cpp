#include "services/builtins.h"

void RegisterServiceBuiltins() {
    RegisterAesBuiltins();
    RegisterCompressionBuiltins();
    RegisterCryptFileBuiltins();
    RegisterDigestBuiltins();
    RegisterOwnCipherBuiltins();
}

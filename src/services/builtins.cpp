#include "services/builtins.h"

void RegisterServiceBuiltins() {
    RegisterAesBuiltins();
    RegisterClipboardBuiltins();
    RegisterCompressionBuiltins();
    RegisterConsoleBuiltins();
    RegisterCryptFileBuiltins();
    RegisterDigestBuiltins();
    RegisterFileAccessBuiltins();
    RegisterOwnCipherBuiltins();
    RegisterPauseBuiltins();
    RegisterTextSearchBuiltins();
}

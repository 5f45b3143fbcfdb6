#include "services/builtins.h"

void RegisterServiceBuiltins() {
    RegisterAesBuiltins();
    RegisterClipboardBuiltins();
    RegisterCompressionBuiltins();
    RegisterConsoleBuiltins();
    RegisterCryptFileBuiltins();
    RegisterDigestBuiltins();
    RegisterFileAccessBuiltins();
    RegisterFileCopyBuiltins();
    RegisterFileDateBuiltins();
    RegisterFileDialogBuiltins();
    RegisterFileInformationBuiltins();
    RegisterFileListBuiltins();
    RegisterFolderBuiltins();
    RegisterKeyEmulationBuiltins();
    RegisterOwnCipherBuiltins();
    RegisterPauseBuiltins();
    RegisterProcessBuiltins();
    RegisterRecorderBuiltins();
    RegisterRegistryBuiltins();
    RegisterTextSearchBuiltins();
    RegisterVectorFileBuiltins();
    RegisterWindowSearchBuiltins();
}

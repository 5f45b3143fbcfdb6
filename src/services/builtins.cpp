#include "services/builtins.h"

void RegisterServiceBuiltins() {
    RegisterAesBuiltins();
    RegisterAutomationBuiltins();
    RegisterClassAutoloadBuiltins();
    RegisterClipboardBuiltins();
    RegisterCompressionBuiltins();
    RegisterConsoleBuiltins();
    RegisterCryptFileBuiltins();
    RegisterDigestBuiltins();
    RegisterDotLineBuiltins();
    RegisterFileAccessBuiltins();
    RegisterFileCopyBuiltins();
    RegisterFileDateBuiltins();
    RegisterFileDialogBuiltins();
    RegisterFileInformationBuiltins();
    RegisterFileListBuiltins();
    RegisterFolderBuiltins();
    RegisterKeyEmulationBuiltins();
    RegisterLibraryBuiltins();
    RegisterOwnCipherBuiltins();
    RegisterPauseBuiltins();
    RegisterProcessBuiltins();
    RegisterRecorderBuiltins();
    RegisterRegistryBuiltins();
    RegisterSpeechBuiltins();
    RegisterTextSearchBuiltins();
    RegisterVectorFileBuiltins();
    RegisterWindowSearchBuiltins();
}

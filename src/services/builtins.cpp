#include "services/builtins.h"

void RegisterServiceBuiltins() {
    RegisterAesBuiltins();
    RegisterAutomationBuiltins();
    RegisterClassAutoloadBuiltins();
    RegisterClipboardBuiltins();
    RegisterCompressionBuiltins();
    RegisterConsoleBuiltins();
    RegisterCryptFileBuiltins();
    RegisterDdeClientBuiltins();
    RegisterDdeServerBuiltins();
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
    RegisterRpcBuiltins();
    RegisterSerialBuiltins();
    RegisterSharedMemoryBuiltins();
    RegisterTextSearchBuiltins();
    RegisterVectorFileBuiltins();
    RegisterWindowSearchBuiltins();
}

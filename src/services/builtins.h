// The file, cipher, communication and system built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterServiceBuiltins();

void RegisterAesBuiltins();
void RegisterAutomationBuiltins();
void RegisterClassAutoloadBuiltins();
void RegisterClipboardBuiltins();
void RegisterCompressionBuiltins();
void RegisterConsoleBuiltins();
void RegisterCryptFileBuiltins();
void RegisterDdeClientBuiltins();
void RegisterDdeServerBuiltins();
void RegisterDigestBuiltins();
void RegisterDotLineBuiltins();
void RegisterFileAccessBuiltins();
void RegisterFileCopyBuiltins();
void RegisterFileDateBuiltins();
void RegisterFileDialogBuiltins();
void RegisterFileInformationBuiltins();
void RegisterFileListBuiltins();
void RegisterFolderBuiltins();
void RegisterKeyEmulationBuiltins();
void RegisterLibraryBuiltins();
void RegisterOwnCipherBuiltins();
void RegisterPauseBuiltins();
void RegisterProcessBuiltins();
void RegisterRecorderBuiltins();
void RegisterRegistryBuiltins();
void RegisterSpeechBuiltins();
void RegisterRpcBuiltins();
void RegisterSerialBuiltins();
void RegisterSharedMemoryBuiltins();
void RegisterTextSearchBuiltins();
void RegisterVectorFileBuiltins();
void RegisterWindowSearchBuiltins();

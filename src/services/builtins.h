// The file, cipher, communication and system built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterServiceBuiltins();

void RegisterAesBuiltins();
void RegisterClipboardBuiltins();
void RegisterCompressionBuiltins();
void RegisterConsoleBuiltins();
void RegisterCryptFileBuiltins();
void RegisterDigestBuiltins();
void RegisterFileAccessBuiltins();
void RegisterOwnCipherBuiltins();
void RegisterPauseBuiltins();
void RegisterTextSearchBuiltins();

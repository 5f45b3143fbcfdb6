// The file, cipher, communication and system built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterServiceBuiltins();

void RegisterAesBuiltins();
void RegisterCompressionBuiltins();
void RegisterCryptFileBuiltins();
void RegisterDigestBuiltins();
void RegisterOwnCipherBuiltins();

// The protocol file, Quodra.lst beside Quodra.ini: a log of macro errors, crashes and the like.
//
// It is off unless WriteProtocol in the section [Protocol] turns it on, and it only ever grows.
// Each line is appended in one write and the file closed again, so programs can share it and a
// crash loses nothing. A line that cannot be written is dropped without a word.
#pragma once

#include <string_view>

void InitProtocol();
bool IsProtocolOn();

// One line, with and without the local time in front. Both leave GetLastError as it is.
void ProtocolWrite(std::string_view message);
void ProtocolWriteRaw(std::string_view message);

// Memory as text: an address, sixteen bytes in hexadecimal, and the same bytes as characters.
#pragma once

#include <cstddef>
#include <string>

// Starts on a new line and ends with a line break. Stops early where the memory cannot be read, and
// after 256 bytes while Shift is held. A size of 0 means one page.
void HexDump(const void* address, std::string& out, size_t size);

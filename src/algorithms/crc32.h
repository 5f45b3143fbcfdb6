// The CRC-32 of Ethernet, zip and gzip.
#pragma once

#include "base/bytes.h"

// Continues a checksum over more bytes. A new checksum starts from 0.
uint32_t Crc32Update(uint32_t crc, ByteView bytes);

inline uint32_t Crc32String(std::string_view text) { return Crc32Update(0, AsBytes(text)); }

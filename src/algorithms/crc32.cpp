#include "algorithms/crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;
constexpr size_t kSlices = 8;

// Table k holds the effect of a byte that has k more bytes behind it, so that eight bytes can be
// looked up independently of each other.
constexpr auto kCrc32Tables = [] {
    std::array<std::array<uint32_t, 256>, kSlices> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
            table[byte] = crc;
        }
    }
    return tables;
}();

}  // namespace

uint32_t Crc32Update(uint32_t crc, ByteView bytes) {
    crc = ~crc;
    for (; bytes.size() >= kSlices; bytes = bytes.subspan(kSlices)) {
        const uint64_t word = LoadUnaligned<uint64_t>(bytes.data()) ^ crc;
        crc = 0;
#pragma GCC unroll 8
        for (size_t k = 0; k < kSlices; ++k) {
            crc ^= kCrc32Tables[kSlices - 1 - k][(word >> 8 * k) & 0xFF];
        }
    }
    for (const uint8_t byte : bytes) crc = (crc >> 8) ^ kCrc32Tables[0][(crc ^ byte) & 0xFF];
    return ~crc;
}

#include "dialogs/display/hex_dump.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/numbers/number_text.h"
#include "interp/host.h"
#include "platform/memory/address_probe.h"

namespace {

constexpr size_t kBytesPerLine = 16;
constexpr size_t kDefaultSize = 4096;
constexpr size_t kSizeWithShift = 256;
constexpr size_t kMaxSize = 16 << 20;  // Makes 80 MB of text.

int AddressDigits(uintptr_t address) {
    return address < 0xFFFF0000 ? 8 : address < 0xFFFFFFFF0000 ? 12 : 16;
}

// Control characters, and the codes for which the fixed fonts have nothing to show.
char Printable(uint8_t code) {
    constexpr std::string_view kBlind = "\x81\x8D\x8F\x90\x98\x9D";
    const auto character = static_cast<char>(code);
    return code < ' ' || kBlind.find(character) != kBlind.npos ? '.' : character;
}

void AppendLine(std::string& out, ByteView bytes) {
    const auto address = reinterpret_cast<uintptr_t>(bytes.data());
    AppendFormat(out, "0x%0*llX  ", AddressDigits(address), address);
    for (size_t i = 0; i < kBytesPerLine; ++i) {
        out += i < bytes.size() ? Format("%02X ", bytes[i]) : "   ";
        if (i + 1 == kBytesPerLine / 2) out += ' ';
    }
    out += "  ";
    for (size_t i = 0; i < kBytesPerLine; ++i) out += i < bytes.size() ? Printable(bytes[i]) : ' ';
    out += "\r\n";
}

}  // namespace

void HexDump(const void* address, std::string& out, size_t size) {
    if (size == 0) size = kDefaultSize;
    size = std::min(size, g_Host->IsKeyDown(VK_SHIFT) ? kSizeWithShift : kMaxSize);
    if (!out.empty() && !out.ends_with('\n')) out += "\r\n";
    if (!address) {
        out += "No data\r\n";
        return;
    }
    for (size_t offset = 0; offset < size; offset += kBytesPerLine) {
        const ByteView line(static_cast<const uint8_t*>(address) + offset,
                            std::min(kBytesPerLine, size - offset));
        if (!IsReadable(line.data(), line.size())) break;
        AppendLine(out, line);
    }
}

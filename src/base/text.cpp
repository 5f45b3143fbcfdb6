#include "base/text.h"

#include <algorithm>
#include <cstring>

size_t StrLenLimit(const char* text, size_t max) { return text ? strnlen(text, max) : 0; }

size_t CopyStrSafe(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) return 0;
    const size_t length = std::min(text.size(), buffer.size() - 1);
    std::char_traits<char>::move(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return length;
}

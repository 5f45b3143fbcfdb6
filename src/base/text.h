// NUL-terminated texts in buffers of a fixed size, as macros and Windows hand them around.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The length of a text, looking at no more than max characters. A null text is empty.
size_t StrLenLimit(const char* text, size_t max);

// Copies what fits, and a NUL unless the buffer is empty. The two may overlap. Returns the number
// of characters copied.
size_t CopyStrSafe(std::span<char> buffer, std::string_view text);

// Many editors begin a file in UTF-8 with this mark. Macro texts are 8-bit, and pass over it.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Tests of addresses that a macro hands us as plain numbers.
//
// A probe touches one byte of each page and makes no system call, so a built-in can afford it on
// every call. A range of no bytes passes wherever it lies.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

[[nodiscard]] bool IsReadable(const void* address, size_t size);
[[nodiscard]] bool IsWritable(void* address, size_t size);

// The text at an address, up to its terminator or its first maxLength characters. Nothing when
// unreadable memory comes before either.
std::optional<std::string_view> ReadableText(const void* address, size_t maxLength);
std::optional<std::wstring_view> ReadableWideText(const void* address, size_t maxLength);

// How many bytes can be read from an address on, for a search that does not know where it will
// end. This one asks the system and touches nothing.
size_t ReadableExtent(const void* address);

#include "platform/memory/address_probe.h"

#include "platform/win32.h"

#include <cstring>
#include <cwchar>

bool IsReadable(const void* address, size_t size) { return !IsBadReadPtr(address, size); }

bool IsWritable(void* address, size_t size) { return !IsBadWritePtr(address, size); }

std::optional<std::string_view> ReadableText(const void* address, size_t maxLength) {
    const auto* text = static_cast<const char*>(address);
    if (!text || IsBadStringPtrA(text, maxLength)) return std::nullopt;
    return std::string_view(text, strnlen(text, maxLength));
}

std::optional<std::wstring_view> ReadableWideText(const void* address, size_t maxLength) {
    const auto* text = static_cast<const wchar_t*>(address);
    if (!text || IsBadStringPtrW(text, maxLength)) return std::nullopt;
    return std::wstring_view(text, wcsnlen(text, maxLength));
}

size_t ReadableExtent(const void* address) {
    constexpr DWORD kUnreadable = PAGE_NOACCESS | PAGE_EXECUTE | PAGE_GUARD;
    const auto* const start = static_cast<const char*>(address);
    const char* end = start;
    MEMORY_BASIC_INFORMATION region;
    while (VirtualQuery(end, &region, sizeof region) && region.State == MEM_COMMIT &&
           !(region.Protect & kUnreadable)) {
        end = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return end - start;
}

// The text of a window or control, however long it is, and the name of its class.
#pragma once

#include <string>

#include "base/ascii.h"
#include "platform/win32.h"

inline std::string WindowText(HWND window) {
    std::string text(GetWindowTextLengthA(window), '\0');
    text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

inline std::wstring WideWindowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

inline std::string WindowClassName(HWND window) {
    char name[256];
    return std::string(name, GetClassNameA(window, name, sizeof name));
}

inline bool IsOfClass(HWND window, std::string_view className) {
    return EqualsNoCase(WindowClassName(window), className);
}

// The text of a window or control, however long it is.
#pragma once

#include <string>

#include "platform/win32.h"

inline std::string WindowText(HWND window) {
    std::string text(GetWindowTextLengthA(window), '\0');
    text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

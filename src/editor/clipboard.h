// Plain text to and from the clipboard.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

bool WriteClipboardText(HWND owner, const std::string& text);
std::optional<std::string> ReadClipboardText(HWND owner);

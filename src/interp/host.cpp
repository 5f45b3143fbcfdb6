#include "interp/host.h"

#include "platform/wide_text.h"

int Host::ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    if (!HasWideEscape(text)) return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
    return MessageBoxW(owner, EscapedToWide(text).c_str(), EscapedToWide(caption).c_str(), style);
}

bool Host::IsKeyDown(int virtualKey) const { return GetAsyncKeyState(virtualKey) < 0; }

#include "editor/clipboard.h"

#include <cstring>

#include "base/scoped.h"
#include "platform/handle.h"

bool WriteClipboardText(HWND owner, const std::string& text) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!block || !OpenClipboard(owner)) return false;
    const ScopeExit close(CloseClipboard);
    std::memcpy(GlobalLock(block.Get()), text.c_str(), text.size() + 1);
    GlobalUnlock(block.Get());
    return EmptyClipboard() && SetClipboardData(CF_TEXT, block.Release());
}

std::optional<std::string> ReadClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    const ScopeExit close(CloseClipboard);
    const HANDLE block = GetClipboardData(CF_TEXT);
    const auto* text = static_cast<const char*>(block ? GlobalLock(block) : nullptr);
    if (!text) return std::nullopt;
    const ScopeExit unlock([block] { GlobalUnlock(block); });
    return std::string(text, strnlen(text, GlobalSize(block)));
}

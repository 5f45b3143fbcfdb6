#include "platform/system/system_message.h"

#include "platform/win32.h"

std::string SystemMessage(uint32_t code, MessageLanguage language) {
    const DWORD id = language == MessageLanguage::English
                         ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)
                         : MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
    char text[2048];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, id, text, sizeof text, nullptr);
    return std::string(text, length);
}

// What Windows has to say about its error codes.
#pragma once

#include <cstdint>
#include <string>

enum class MessageLanguage { User, English };

// With the line break that Windows puts at its end. Empty if there is none in that language.
std::string SystemMessage(uint32_t code, MessageLanguage language);

// A Windows error as !Error shows it: in the form of an HRESULT.
constexpr uint32_t AsOleError(uint32_t code) {
    constexpr uint32_t kWin32Failure = 0x80070000, kHighestCode = 0x10000;
    return code >= 1 && code <= kHighestCode ? kWin32Failure | code : code;
}

// ConvFilename: any text as a file name, and back.
//
// Characters that a name cannot hold, or that the name cipher would leave as they are, become
// 0xAC and a letter. Blanks may be added to hide the length. With a password the result is then
// encrypted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/flags.h"

enum class NameOption : uint32_t {
    Encrypt = 0x1,
    NoEscapes = 0x10,
    SingleEscapeByte = 0x20,  // A 0xAC of the text is not doubled.
    AnsiToOem = 0x40,
    OemToAnsi = 0x80,
    Padded = 0x100,
    KeepForbiddenEscaped = 0x4000,  // What is decrypted is still a valid file name.
    CompactLanes = 0x108000,        // Either bit.
};
DECLARE_FLAGS(NameOption);

// The code pages are the system's. They apply to the name as stored: after encrypting, before
// decrypting.
struct CodePageConversions {
    void (*ansiToOem)(std::string&);
    void (*oemToAnsi)(std::string&);
};

std::string ConvFilename(Flags<NameOption> options, std::string text, std::string_view password,
                         CodePageConversions codePages);

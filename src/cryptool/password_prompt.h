// Asks for the password without showing it.
//
// The keys come from the console or, when the input is redirected, from there.
#pragma once

#include <optional>
#include <string>

// Nothing if no usable password was given, which has then been explained.
std::optional<std::string> AskForPassword(bool twice);

// Makes the PARI library usable from macros.
//
// Left to itself it writes to a console that we do not have, and ends the process at its first
// error. Hooked, it writes to the Data window, and an error ends only the call.
#pragma once

#include <string_view>

#include "platform/win32.h"

bool IsPariLibrary(std::string_view name);

// Initialises the library. Whatever it does not export is left out.
void HookPari(HMODULE library);

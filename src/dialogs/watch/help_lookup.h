// Help on a word of a macro.
#pragma once

#include <string_view>

// Of a call, the name is enough. The empty word shows the contents.
void ShowHelp(std::string_view word);

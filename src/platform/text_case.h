// Comparing texts without regard to case, where accented letters count as letters too.
//
// Which they are depends on the user's code page. For keywords and names, see base/ascii.h.
#pragma once

#include <cstddef>
#include <string_view>

// Compares at most maxLength characters by their codes in lower case: -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b,
                  size_t maxLength = std::string_view::npos);

// Compares as a dictionary of the user's language would: -1, 0 or 1.
int CompareByLocale(std::string_view a, std::string_view b);

/*
 * Case is folded with ToLower, so bytes outside A to Z must match exactly.
 */
#include "base/ascii.h"

#include <algorithm>

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ToLower, ToLower);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // substr stops at the text's end, so a shorter text fails on length.
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // Checked first, since the unsigned subtraction would otherwise wrap.
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

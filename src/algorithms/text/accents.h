// The accented letters of Windows-1252 and the plain ones that may stand for them.
#pragma once

#include <cstdint>
#include <string_view>

// A character without its accent, in the same case. Also gives the hard blank, the soft hyphen and
// the acute accent their ASCII forms.
constexpr char WithoutAccent(char c) {
    constexpr uint8_t kFirstLetter = 0xC0;
    constexpr std::string_view kBaseLetters =
        "AAAAAAACEEEEIIIIDNOOOOO\xD7OUUUUYYs"
        "aaaaaaaceeeeiiiidnooooo\xF7ouuuuyyy";
    switch (c) {
        case '\xA0': return ' ';
        case '\xAD': return '-';
        case '\xB4': return '\'';
        default: break;
    }
    const auto code = static_cast<uint8_t>(c);
    return code < kFirstLetter ? c : kBaseLetters[code - kFirstLetter];
}

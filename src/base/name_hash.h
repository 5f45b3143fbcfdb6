// How the name tables hash and compare names.
//
// Case is folded by setting one bit, which is quick and also folds the accented letters of
// Windows-1252. That it equates "[" with "{" as well is part of the language.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

constexpr uint8_t kCaseBit = 0x20;

constexpr uint32_t HashNameNoCase(std::string_view name) {
    uint32_t hash = 0;
    for (const uint8_t c : name) hash = std::rotl(hash, 1) + (c >= '@' ? c | kCaseBit : c);
    return hash;
}

// Whether the text that is looked for is the stored name.
constexpr bool MatchNameNoCase(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t ignored = static_cast<uint8_t>(text[i]) >= 'A' ? kCaseBit : 0;
        if (((text[i] ^ name[i]) & ~ignored) != 0) return false;
    }
    return true;
}

// How the name tables hash and compare names.
//
// Case is folded by setting one bit, which is quick and also folds the accented letters of
// Windows-1252. That it equates "[" with "{" as well is part of the language.
#pragma once

#include <cstdint>
#include <string_view>

constexpr uint8_t kCaseBit = 0x20;

// FNV-1a, which spreads names that differ only in a running number. Setting the case bit of every
// byte folds at least as much as any comparison does.
constexpr uint32_t HashNameNoCase(std::string_view name) {
    constexpr uint32_t kBasis = 2166136261, kPrime = 16777619;
    uint32_t hash = kBasis;
    for (const uint8_t c : name) hash = (hash ^ (c | kCaseBit)) * kPrime;
    return hash ^ (hash >> 16);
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

/*
 * Walks through a plain word and RTF together, matching each wanted character with the next plain
 * character or else with the raw byte.
 */
#include "algorithms/text/rtf_match.h"

#include "algorithms/text/rtf.h"
#include "base/name_hash.h"

std::optional<size_t> RtfStartsWith(std::string_view rtf, std::string_view word,
                                    bool caseSensitive) {
    size_t at = 0;
    for (const char& wanted : word) {
        size_t behind = at;
        const char c = RtfNextChar(rtf, behind).value_or('\0');
        if (caseSensitive ? c == wanted : MatchNameNoCase({&c, 1}, {&wanted, 1})) {
            at = behind;
        } else if (rtf.substr(at).starts_with(wanted)) {
            ++at;  // The word spells out the markup itself.
        } else {
            return std::nullopt;
        }
    }
    // Markup behind the last matched character is not counted; an empty word gives 0.
    return at;
}

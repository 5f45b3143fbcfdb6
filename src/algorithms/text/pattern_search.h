// Searching a text for a pattern, byte for byte or tolerantly.
//
// `text` is all the memory that may be read. The range only says where a match may begin; it may
// end beyond that. Unless the text is raw memory, the search ends at the first NUL it meets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/flags.h"

// The numbers are those of the flags of StrSearch.
enum class SearchOption : uint32_t {
    IgnoreCase = 0x01,
    Wildcard = 0x02,  // "?" stands for any character, except as the first of the pattern.
    RawMemory = 0x04,
    Backwards = 0x08,

    // SearchFuzzy only.
    SimilarLetters = 0x10,  // Umlauts, accents, kinds of dashes, runs of blanks.
    SimilarBlanks = 0x20,   // A blank is as good as "_" or ".".
};
DECLARE_FLAGS(SearchOption);

// `count` places from `start` on, or from `start` down; those outside the text are left out.
struct SearchRange {
    size_t start = 0;
    size_t count = SIZE_MAX;
};

struct TextMatch {
    size_t start;
    size_t end;

    friend bool operator==(TextMatch, TextMatch) = default;
};

// Case is ignored by leaving one bit out of the comparison, whether the bytes are letters or not.
// In both searches an empty pattern is found at the start.
std::optional<TextMatch> SearchPattern(std::string_view text, std::string_view pattern,
                                       SearchRange range = {}, Flags<SearchOption> options = {});

struct FuzzyResult {
    std::optional<TextMatch> match;
    size_t longestPartial = 0;  // How far into the pattern the best of the failed attempts got.
};

FuzzyResult SearchFuzzy(std::string_view text, std::string_view pattern, SearchRange range,
                        Flags<SearchOption> options);

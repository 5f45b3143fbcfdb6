// An index of a long text, through which a phrase is found without reading the text.
//
// A gram is four characters of the text's normal form. The index notes where every first, second,
// third or fourth gram begins, so any phrase that is long enough contains a noted gram, at one of
// `step` possible distances from its start: its phases.
//
// The table is a vector that macros keep and can store, so its layout is fixed. Entry 0 holds the
// options. The others hold places in the text, 0 for none, hashed by their gram with linear
// probing; bit 31 says that a place whose home is this entry could not be stored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "algorithms/text/normal_form.h"
#include "algorithms/text/pattern_search.h"

constexpr size_t kLeastHashtabEntries = 3;

struct HashtabCounts {
    uint32_t stored = 0;
    uint32_t lost = 0;
};

// Fills a table of at least kLeastHashtabEntries zeros. Each line is indexed up to its first
// separator only.
//
// Options: bits 0-15 the longest chain (0: 100), bits 16-17 four less the step, bit 19 without
// blanks, bit 20 without punctuation.
HashtabCounts MakeTextHashtab(std::string_view text, std::span<uint32_t> table, uint32_t options,
                              std::string_view separators = {});

struct HashtabResult {
    std::optional<size_t> position;

    // False when the table cannot rule out a match, or one before `position`: the phrase is too
    // short, or places were lost.
    bool isCertain = false;

    friend bool operator==(HashtabResult, HashtabResult) = default;
};

// The first place of the range at which the text spells the phrase. Every place is checked against
// the text, so a stale or damaged table can miss a match but not make one up.
HashtabResult HashtabSearch(std::string_view text, std::string_view phrase,
                            std::span<const uint32_t> table, SearchRange range, Spacing spacing);

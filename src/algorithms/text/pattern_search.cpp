/*
 * Tries a pattern at one starting place after another and returns the first match with its end.
 * Both searches share Haystack, which decides where the text ends and which characters are equal,
 * and whose Scan moves in either direction. SearchPattern compares one character with one;
 * SearchFuzzy lets a FuzzyMatcher advance by steps that may use up different amounts of pattern
 * and text, and also reports the longest part of the pattern that matched at a place that failed.
 */
#include "algorithms/text/pattern_search.h"

#include <algorithm>

#include "algorithms/text/accents.h"
#include "base/ascii.h"
#include "base/name_hash.h"

namespace {

constexpr char kWildcard = '?';

// Clears the bit without asking for a letter: "a" becomes "A", but "{" also becomes "[". NextStep
// therefore asks HasCase as well.
constexpr char WithoutCase(char c) { return static_cast<char>(c & ~kCaseBit); }
constexpr bool IsAscii(char c) { return static_cast<uint8_t>(c) < 0x80; }
constexpr bool HasCase(char c) {
    return IsLetter(c) || static_cast<uint8_t>(WithoutCase(c)) > 0xC0;
}

// What both searches ask about the text and the options.
struct Haystack {
    std::string_view text;
    Flags<SearchOption> options;

    bool EndsAt(size_t at) const {
        return at >= text.size() || (text[at] == '\0' && !options.Has(SearchOption::RawMemory));
    }
    bool Equal(char a, char b) const {
        // The XOR leaves the bits that differ, so nothing remains if that is at most the case bit.
        return options.Has(SearchOption::IgnoreCase) ? WithoutCase(a ^ b) == 0 : a == b;
    }
    bool IsWildcard(char c) const { return c == kWildcard && options.Has(SearchOption::Wildcard); }

    // `endOfMatch(at)` tries one place. Going backwards, `at` wraps around to beyond the text.
    template <typename Attempt>
    std::optional<TextMatch> Scan(SearchRange range, Attempt endOfMatch) const {
        // As an unsigned number, -1 is the largest value, and adding it wraps around to one place
        // less. A start at the end of the text finds nothing in either direction.
        const size_t step = options.Has(SearchOption::Backwards) ? -1 : 1;
        for (size_t at = range.start; range.count > 0 && !EndsAt(at); --range.count, at += step) {
            if (const std::optional<size_t> end = endOfMatch(at)) return TextMatch{at, *end};
        }
        return std::nullopt;
    }
};

// How many characters of the pattern and of the text stand for each other. None: a mismatch.
struct Step {
    size_t pattern = 0;
    size_t text = 0;
};
constexpr Step kMismatch{}, kOneForOne{1, 1};

// Characters that are one in either case, and the letter that follows `plain` where it is written
// in place of `special`.
struct LetterPair {
    char plain;
    char special;
    char second = '\0';
};

// Compared after WithoutCase, so each entry is in that form, the hyphen too, and one entry serves
// both cases: 0xE4 becomes 0xC4.
constexpr LetterPair kLetterPairs[] = {
    {'A', '\xC4', 'E'}, {'O', '\xD6', 'E'}, {'U', '\xDC', 'E'},         {'S', '\xDF', 'S'},
    {'E', '\xC9'},      {'D', '\xD0'},      {WithoutCase('-'), '\x95'}, {WithoutCase('-'), '\x96'},
};

// Both texts begin with the characters to compare, of which at least one is not ASCII.
Step MatchSpecialLetters(const Haystack& haystack, std::string_view pattern,
                         std::string_view text) {
    const char c = WithoutCase(pattern[0]), t = WithoutCase(text[0]);
    for (const LetterPair& pair : kLetterPairs) {
        const auto isSpeltOut = [&](std::string_view letters) {
            return pair.second && letters.size() > 1 && WithoutCase(letters[1]) == pair.second;
        };
        if (c == pair.special && t == pair.special) return kOneForOne;
        // A pattern of "\xC4" uses up both letters of "ae" in the text, but only the first of
        // "ab".
        if (c == pair.special && t == pair.plain) return {1, 1u + isSpeltOut(text)};
        if (c == pair.plain && t == pair.special) return {1u + isSpeltOut(pattern), 1};
    }
    // Letters outside the table match if they are equal without their accents.
    const bool alike = haystack.Equal(WithoutAccent(pattern[0]), WithoutAccent(text[0]));
    return alike ? kOneForOne : kMismatch;
}

class FuzzyMatcher {
public:
    FuzzyMatcher(Haystack haystack, std::string_view pattern)
        : haystack_(haystack), text_(haystack.text), pattern_(pattern) {}

    size_t LongestPartial() const { return longestPartial_; }

    std::optional<size_t> EndOfMatch(size_t at) {
        size_t matched = 0;
        // A step of two zeros is the mismatch that ends the loop. Any other step uses up at least
        // one character, so the loop cannot stand still.
        for (Step step = FirstStep(at); step.pattern + step.text > 0;
             step = NextStep(matched, at)) {
            matched += step.pattern;
            at += step.text;
            if (matched == pattern_.size()) return at;
        }
        // Reached only by places that fail, so a full match does not count as a partial one.
        longestPartial_ = std::max(longestPartial_, matched);
        return std::nullopt;
    }

private:
    bool Has(SearchOption option) const { return haystack_.options.Has(option); }

    // The pattern must not be empty. A wildcard has no effect as the first character, and similar
    // letters are tried only if exactly one of the two characters is ASCII.
    Step FirstStep(size_t at) const {
        if (haystack_.Equal(pattern_[0], text_[at])) return kOneForOne;
        if (!Has(SearchOption::SimilarLetters) || IsAscii(pattern_[0]) == IsAscii(text_[at])) {
            return kMismatch;
        }
        return MatchSpecialLetters(haystack_, pattern_, text_.substr(at));
    }

    Step NextStep(size_t matched, size_t at) const {
        const char c = pattern_[matched];
        const bool similarLetters = Has(SearchOption::SimilarLetters);
        // The first step has used up a character of both sides, so looking back by one stays
        // inside pattern and text.
        const bool repeatsBlank = similarLetters && c == ' ' && text_[at - 1] == ' ';
        // Lets a run of blanks in the pattern match a shorter one: for "a  b" in "a b", the second
        // blank uses up pattern but no text. Without such a blank this is a mismatch.
        const Step orSurplusBlank{.pattern = repeatsBlank};
        // Surplus blanks may still follow when the text has ended, so "a  " matches a text that
        // ends in "a ".
        if (haystack_.EndsAt(at)) return orSurplusBlank;

        const char t = text_[at];
        if (c == t || haystack_.IsWildcard(c) || AreSimilarMarks(c, t) || AreSimilarMarks(t, c)) {
            return kOneForOne;
        }
        if (haystack_.Equal(c, t)) return HasCase(c) ? kOneForOne : kMismatch;
        if (!similarLetters) return kMismatch;
        if (!IsAscii(c) || !IsAscii(t)) {
            return MatchSpecialLetters(haystack_, pattern_.substr(matched), text_.substr(at));
        }
        // The opposite case, more blanks in the text: for "a b" in "a  b", the step at "b" passes
        // over the second blank and leaves the pattern where it is.
        return t == ' ' && pattern_[matched - 1] == ' ' ? Step{.text = 1} : orSurplusBlank;
    }

    bool AreSimilarMarks(char a, char b) const {
        if (a == '`') return b == '\'' && Has(SearchOption::SimilarLetters);
        return a == ' ' && (b == '_' || b == '.') && Has(SearchOption::SimilarBlanks);
    }

    const Haystack haystack_;
    const std::string_view text_;
    const std::string_view pattern_;
    size_t longestPartial_ = 0;
};

}  // namespace

std::optional<TextMatch> SearchPattern(std::string_view text, std::string_view pattern,
                                       SearchRange range, Flags<SearchOption> options) {
    // An empty pattern matches with no length at the start of the range, without a look at the
    // text.
    if (pattern.empty()) return TextMatch{range.start, range.start};
    const Haystack haystack{text, options};
    return haystack.Scan(range, [&](size_t at) -> std::optional<size_t> {
        if (!haystack.Equal(pattern[0], text[at])) return std::nullopt;
        for (const char c : pattern.substr(1)) {
            // Asked before the wildcard, so that "?" needs a character to stand for.
            if (haystack.EndsAt(++at)) return std::nullopt;
            if (!haystack.Equal(c, text[at]) && !haystack.IsWildcard(c)) return std::nullopt;
        }
        return at + 1;
    });
}

FuzzyResult SearchFuzzy(std::string_view text, std::string_view pattern, SearchRange range,
                        Flags<SearchOption> options) {
    // Also keeps the matcher from reading the first character of an empty pattern.
    if (pattern.empty()) return {TextMatch{range.start, range.start}};
    const Haystack haystack{text, options};
    FuzzyMatcher matcher(haystack, pattern);
    const auto match = haystack.Scan(range, [&](size_t at) { return matcher.EndOfMatch(at); });
    return {match, matcher.LongestPartial()};
}

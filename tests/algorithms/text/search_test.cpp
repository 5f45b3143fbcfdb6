/*
 * Covers three ways of reading text: pattern search, matching a word against RTF source, and
 * reading digits in a given base. SearchPattern and SearchFuzzy run over the same plain cases and
 * must agree, after which SearchFuzzy alone is given the spelling options. Matches are pairs of
 * begin and end offsets in the text. Inputs are mostly copied into vectors of exact size, so that
 * a sanitizer can notice reads beyond them.
 */
#include <gtest/gtest.h>

#include "algorithms/text/digits.h"
#include "algorithms/text/pattern_search.h"
#include "algorithms/text/rtf_match.h"

namespace {

using namespace std::string_view_literals;
using enum SearchOption;

constexpr std::optional<TextMatch> kNone;

struct Case {
    // Texts with an embedded NUL need the sv suffix, since a plain literal would end at the NUL.
    std::string_view text;
    std::string_view pattern;
    Flags<SearchOption> options;
    std::optional<TextMatch> expected;
    // Limits where a match may begin, not where it ends: in xxabc the range 0 to 3 still finds 2
    // to 5, while 0 to 2 finds nothing. Searching backwards, start is the last place a match may
    // begin.
    SearchRange range = {};
};

// A copy without a NUL behind it, so that the sanitizer sees any read past the end.
std::vector<char> Exact(std::string_view text) { return {text.begin(), text.end()}; }
std::string_view View(const std::vector<char>& text) { return {text.data(), text.size()}; }

// A question mark that opens the pattern is literal even with Wildcard, so ?bc skips abc and
// matches at 3. Without RawMemory a NUL ends the text. An empty pattern matches at the start of
// the range with no length.
TEST(TextSearch, BothSearchesAgreeOnPlainCases) {
    const Case cases[] = {
        {"xABCx", "abc", IgnoreCase, TextMatch{1, 4}},
        {"xABCx", "abc", {}, kNone},
        {"xabc", "a?c", Wildcard, TextMatch{1, 4}},
        {"xabc", "a?c", {}, kNone},
        {"abc?bc", "?bc", Wildcard, TextMatch{3, 6}},
        {"ab", "abc", {}, kNone},
        {"abc", "", {}, TextMatch{2, 2}, {.start = 2}},
        {"xxabc", "abc", {}, TextMatch{2, 5}, {0, 3}},
        {"xxabc", "abc", {}, kNone, {0, 2}},
        {"ab ab ab", "ab", Backwards, TextMatch{6, 8}, {.start = 7}},
        {"ab ab ab", "ab", Backwards, TextMatch{3, 5}, {.start = 5}},
        {"ab ab ab", "x", Backwards, kNone, {.start = 7}},
        {"a\0b"sv, "b", {}, kNone},
        {"a\0b"sv, "b", RawMemory, TextMatch{2, 3}},
        {"a\0b"sv, "a?b", Wildcard, kNone},
        {"a\0b"sv, "a ", IgnoreCase, kNone},
        {"a\0b"sv, "a?b", Wildcard | RawMemory, TextMatch{0, 3}},
        {"a", "a?", Wildcard | RawMemory, kNone},
    };
    for (const auto& [text, pattern, options, expected, range] : cases) {
        SCOPED_TRACE(std::string(pattern) + " in " + std::string(text));
        const auto copy = Exact(text);
        EXPECT_EQ(SearchPattern(View(copy), pattern, range, options), expected);
        EXPECT_EQ(SearchFuzzy(View(copy), pattern, range, options).match, expected);
    }
}

// The end offset follows the spelling in the text: M\xFCn matches four letters of Muenchen, while
// Muen matches only three of M\xFCnchen. SimilarLetters does not fold case by itself, so crEme
// fails against cr\xE8me.
TEST(TextSearch, FuzzyTakesOtherSpellings) {
    const Case cases[] = {
        {"Muenchen", "M\xFCn", SimilarLetters, TextMatch{0, 4}},
        {"M\xFCnchen", "Muen", SimilarLetters, TextMatch{0, 3}},
        {"M\xFCnchen", "Mun", SimilarLetters, TextMatch{0, 3}},
        {"M\xFCnchen", "Mon", SimilarLetters, kNone},
        {"M\xFCnchen", "Muen", {}, kNone},
        {"das \xD6l", "Oel", SimilarLetters, TextMatch{4, 6}},
        {"Men\xFC", "Menue", SimilarLetters, TextMatch{0, 4}},
        {"Menu", "Men\xFC", SimilarLetters, TextMatch{0, 4}},
        {"Stra\xDF\x65", "Strasse", SimilarLetters, TextMatch{0, 6}},
        {"STRASSE", "stra\xDF\x65", SimilarLetters | IgnoreCase, TextMatch{0, 7}},
        {"cafe", "caf\xE9", SimilarLetters, TextMatch{0, 4}},
        {"creme", "cr\xE8me", SimilarLetters, TextMatch{0, 5}},
        {"crEme", "cr\xE8me", SimilarLetters, kNone},
        {"1\x96\x32", "1-2", SimilarLetters, TextMatch{0, 3}},
        {"it`s", "it's", SimilarLetters, TextMatch{0, 4}},
        {"it\x92s", "it's", SimilarLetters, kNone},
        {"a   b", "a b", SimilarLetters, TextMatch{0, 5}},
        {"a b", "a   b", SimilarLetters, TextMatch{0, 3}},
        {"ab", "a b", SimilarLetters, kNone},
        {"a\0"sv, "a\xA0", SimilarLetters | IgnoreCase, kNone},
        {"\xE4x", "?x", SimilarLetters | Wildcard, kNone},
        {"a_b.c", "a b c", SimilarBlanks, TextMatch{0, 5}},
        {"a b", "a.b", SimilarBlanks, TextMatch{0, 3}},
        {"a_b", "a.b", SimilarBlanks, kNone},
        {"a{", "a[", IgnoreCase, kNone},
        {"a\xC4", "a\xE4", IgnoreCase, TextMatch{0, 2}},
    };
    for (const auto& [text, pattern, options, expected, range] : cases) {
        // The temporary vectors live until the end of the full expression, so the views stay valid
        // throughout the search.
        EXPECT_EQ(SearchFuzzy(View(Exact(text)), View(Exact(pattern)), range, options).match,
                  expected)
            << pattern << " in " << text;
    }
    // The whole pattern is absent; its longest beginning in the text is abcd, hence 4.
    EXPECT_EQ(SearchFuzzy("ab abcd abc", "abcde", {}, {}).longestPartial, 4u);
}

TEST(Rtf, MarkupIsDecodedOrPassedOver) {
    // The number is the length of RTF source used, markup included: wo, the brace, \b, \i with its
    // blank, and rd make 10. The closing brace is not counted. An empty optional means no match.
    const std::tuple<std::string_view, std::string_view, std::optional<size_t>> cases[] = {
        {R"(wo{\b\i rd}s)", "WORD", 10},
        {R"(B\'E4r)", "b\xE4r", 6},
        {R"(a\\b\{)", "a\\b{", 6},
        {R"(a\pard b)", "ab", 8},
        {R"(a\par b)", "ab", {}},
        {R"(a\par)", "a\\par", 5},
        {"a\\b\rc", "ac", {}},
        {R"(a\'e)", "a\xE0", {}},
        {"a\\", "ab", {}},
        {"a}", "ab", {}},
    };
    for (const auto& [rtf, word, length] : cases) {
        // With false as the last argument case is ignored; the check after the loop passes true,
        // and Word no longer equals word.
        EXPECT_EQ(RtfStartsWith(View(Exact(rtf)), word, false), length) << rtf;
    }
    EXPECT_FALSE(RtfStartsWith("Word", "word", true));
}

TEST(Digits, AreReadInAnyBase) {
    // Reading stops at a letter or digit too large for the base, so 12x4 gives 12 and 102 in base
    // 2 gives 2, while blanks, points and inner hyphens are passed over. Sixteen F digits fill 64
    // bits and come back as the signed value -1.
    const std::tuple<std::string_view, int, double> cases[] = {
        {"fF", 16, 255},
        {"-101", 2, -5},
        {"12x4", 10, 12},
        {"1 000", 10, 1000},
        {"1.5", 10, 15},
        {"1-2", 10, 12},
        {"zz", 36, 1295},
        {"102", 2, 2},
        {"", 10, 0},
        {"12", -3, 0},
        {"FFFFFFFFFFFFFFFF", 16, -1},
    };
    for (const auto& [text, base, value] : cases) EXPECT_EQ(DigitsValue(text, base), value) << text;
}

}  // namespace

/*
 * Checks the normal form that makes different spellings of a text equal, and the hash table that
 * finds phrases through it. MakeTextHashtab enters four-character windows of the normalized text
 * into a table, and HashtabSearch looks a phrase up there, reporting a position and whether the
 * answer is certain. Fixed examples pin down the spelling rules and the table layout. Random texts
 * then compare certain answers with a plain reading of the text, and random tables check that a
 * reported position is still a real match.
 */
#include <gtest/gtest.h>

#include <random>

#include "algorithms/text/text_hashtab.h"

namespace {

using enum Spacing;
using Table = std::vector<uint32_t>;

constexpr uint32_t kNoBlanksOption = 1 << 19, kNoPunctuationOption = 1 << 20;
// Step 4 is encoded as 0, so options without these bits use it; step 1 becomes 3 << 16.
constexpr uint32_t StepOption(uint32_t step) { return (4 - step) << 16; }

Table TableOf(std::string_view text, size_t entries, uint32_t options = 0,
              std::string_view separators = {}) {
    Table table(entries);
    MakeTextHashtab(text, table, options, separators);
    return table;
}

TEST(NormalForm, UnitesSpellings) {
    // Escapes such as \xDF\x65 spell the letter e in hex because a plain e would be taken as a
    // further digit of the escape. A pair of s shrinks to one, but three in a row stay three.
    const std::tuple<std::string_view, Spacing, std::string_view> cases[] = {
        {"MUENCHEN M\xFCnchen", SingleBlanks, "munchen munchen"},
        {"Strasse Stra\xDF\x65 Strassse", SingleBlanks, "strase strase strassse"},
        {"Seeufer \xFC\x65 uee l\xF5\x65 LI\xD5\x45", SingleBlanks, "seeufer u ue lo lio"},
        {"  a ._\xA0 b ", SingleBlanks, " a b "},
        {"\xC7\xE0\xF1\xD8\xFF\xD7`\x92\xB4\x96\xAD", SingleBlanks, "canoy\xD7'''--"},
        {" a, b.c ", NoBlanks, "a,bc"},
        {"a, (b)-c?\t\xA7\x96\r\n@\xE9", NoPunctuation, "abc\r\n@e"},
    };
    for (const auto& [text, spacing, normal] : cases) {
        EXPECT_EQ(NormalForm(text, spacing).Text(), normal) << text;
    }
}

TEST(NormalForm, MatchCountsTheSpelling) {
    // The result is a length in the text, not in the phrase: two letters, two blanks and the five
    // of Menue make 9, though the phrase has 7. A mismatch or a start past the end gives 0.
    EXPECT_EQ(MatchNormalForm("im  Menue  x", 0, "im menu", SingleBlanks), 9u);
    EXPECT_EQ(MatchNormalForm("Baer", 2, "er", SingleBlanks), 2u);
    EXPECT_EQ(MatchNormalForm("Baer", 0, "bars", SingleBlanks), 0u);
    EXPECT_EQ(MatchNormalForm("Baer", 9, "r", SingleBlanks), 0u);
}

// Stored tables stay usable only while this holds.
TEST(TextHashtab, HasAFixedLayout) {
    Table expected(1000);
    // Entry 0 holds the options; the % 999 + 1 below keeps windows out of it.
    expected[0] = 7;
    // The key is the lowercase window read as a little-endian word. Windows start at 1 and 5; one
    // at 9 would need more than the two letters left.
    expected[0x65646362u * 2060844179u % 999 + 1] = 1;  // "bcde"
    expected[0x69686766u * 2060844179u % 999 + 1] = 5;  // "fghi"
    EXPECT_EQ(TableOf("ABCDEFGHIJK", 1000, 7), expected);
}

TEST(TextHashtab, CountsWhatDoesNotFit) {
    const std::string text(41, 'x');
    Table table(100);
    const HashtabCounts counts = MakeTextHashtab(text, table, 3);
    // Of the 41 letters, windows start at 1, 5 and so on to 37, which makes ten: three stored and
    // seven lost.
    EXPECT_EQ(counts.stored, 3u);
    EXPECT_EQ(counts.lost, 7u);
    EXPECT_EQ(HashtabSearch(text, "xxxxxxx", table, {.start = 2}, SingleBlanks),
              (HashtabResult{2, false}));
    // The phrase does occur here, but no window this far on was stored, so the result stays empty.
    EXPECT_EQ(HashtabSearch(text, "xxxxxxx", table, {.start = 20}, SingleBlanks), HashtabResult{});
}

TEST(TextHashtab, LeavesOutTheRestOfALineBehindASeparator) {
    const std::string text = "first heading;hidden remark\r\nnext headline#";
    const Table table = TableOf(text, 100, 0, ";#");
    // The semicolon at 13 hides the text up to the line end; indexing resumes at 29, behind the CR
    // and LF.
    EXPECT_EQ(HashtabSearch(text, "heading", table, {}, SingleBlanks).position, 6u);
    EXPECT_EQ(HashtabSearch(text, "next headline", table, {}, SingleBlanks).position, 29u);
    EXPECT_EQ(HashtabSearch(text, "hidden remark", table, {}, SingleBlanks),
              (HashtabResult{{}, true}));
}

// The slow reference for HashtabSearch: it normalizes the rest of the text anew at every start and
// returns the first place where the phrase matches.
std::optional<size_t> FirstByReading(std::string_view text, std::string_view phrase, size_t start,
                                     Spacing spacing) {
    const std::string normal = NormalForm(phrase, spacing).Text();
    for (size_t at = start; at < text.size(); ++at) {
        const NormalForm rest(text.substr(at), spacing);
        // True at the second s of three. Cut off there, the remaining two would merge into one s,
        // although in the full text all three are kept.
        const bool cutsTripleS = at > 0 && text.substr(at - 1).starts_with("sss");
        if (cutsTripleS && rest.NextKept(1) > 1) continue;  // The other two only look like a pair.
        // A match may not begin on a character that the normal form drops.
        if (rest.NextKept(0) == 0 && rest.EndOfMatch(0, normal)) return at;
    }
    return std::nullopt;
}

// Few letters, most of which the normal form treats specially, make many near misses.
TEST(TextHashtab, CertainAnswersAreThoseOfReadingTheText) {
    constexpr std::string_view kLetters = "aeus\xE4\xDF  ,bc";
    const std::pair<uint32_t, Spacing> modes[] = {
        {0, SingleBlanks}, {kNoBlanksOption, NoBlanks}, {kNoPunctuationOption, NoPunctuation}};
    std::mt19937 random(1);
    int certain = 0;
    for (int round = 0; round < 120; ++round) {
        std::string text(400, ' ');
        for (char& c : text) c = kLetters[random() % kLetters.size()];
        const auto [option, spacing] = modes[round % 3];
        // Every fifth round squeezes the 400 characters into 60 entries, so that windows get lost
        // and uncertain answers occur too.
        const Table table = TableOf(text, round % 5 ? 900 : 60, option | StepOption(round % 4 + 1));

        for (int trial = 0; trial < 50; ++trial) {
            std::string phrase = text.substr(trial ? random() % 390 : 0, 4 + random() % 16);
            // Changing a middle letter yields phrases that often are not in the text, which
            // exercises certain misses.
            if (trial % 7 == 6) phrase[phrase.size() / 2] = 'c';
            const size_t start = trial % 2 ? random() % 200 : 0;
            const auto result = HashtabSearch(text, phrase, table, {start}, spacing);
            if (!result.isCertain) continue;
            ++certain;
            ASSERT_EQ(result.position, FirstByReading(text, phrase, start, spacing))
                << '"' << phrase << "\" in round " << round;
        }
    }
    // Uncertain answers are skipped above, so without this floor the test could pass having
    // compared nothing.
    EXPECT_GT(certain, 2000);
}

TEST(TextHashtab, DamagedTablesFindNothingFalse) {
    std::mt19937 random(2);
    for (size_t entries = 0; entries < 200; ++entries) {
        Table table(entries);
        // The random shift varies the magnitude, so that small numbers, which could pass for
        // positions in the text, turn up as well as huge ones.
        for (uint32_t& entry : table) entry = random() >> random() % 32;
        const auto position =
            HashtabSearch("a short text", "short text", table, {}, NoBlanks).position;
        // Finding nothing is allowed; a position, if given, must be the true one, 2.
        EXPECT_EQ(position.value_or(2), 2u);
    }
}

}  // namespace

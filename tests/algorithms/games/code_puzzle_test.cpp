/*
 * Checks how a code is scored against a clue line, how puzzles are made and how they are solved.
 * The central test closes the circle: it has four lines found for a known code, solves them, and
 * compares the solutions with a brute-force search over 625 codes. A fixed seed makes its draws
 * repeatable. The other tests pin down the edges: prefixes, partial marks, limits, exhausted tries
 * and cancelling.
 */
#include "algorithms/games/code_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using Codes = std::vector<std::string>;
using Marks = std::vector<int32_t>;

bool Always() { return true; }

// All codes of four letters from A to E, with position 0 turning fastest.
Codes AllCodes() {
    Codes codes;
    for (int number = 0; number < 625; ++number) {
        std::string& code = codes.emplace_back();
        // The loop runs on the length and not on the rest, so small numbers are filled up with A:
        // 7 gives C, then B, then AA.
        for (int rest = number; code.size() < 4; rest /= 5)
            code += static_cast<char>('A' + rest % 5);
    }
    return codes;
}

TEST(CodePuzzle, CountsEachCharacterOnce) {
    EXPECT_EQ(CountHits("ABCD", "ABDC", 4), (Hits{.partial = 2, .exact = 2}));
    EXPECT_EQ(CountHits("AABB", "ABAB", 4), (Hits{.partial = 2, .exact = 2}));
    EXPECT_EQ(CountHits("AAAA", "ABCD", 4), (Hits{.partial = 0, .exact = 1}));
    EXPECT_EQ(CountHits("ABCD", "BA", 4), (Hits{.partial = 2, .exact = 0}));
    EXPECT_EQ(CountHits("AB", "XYAB", 2), Hits{});
}

TEST(CodePuzzle, MarksPartialHitsOnRequest) {
    Marks first(4), second(4);
    HitMarks marks{first, second};
    CountHits("ABXY", "AZZB", 4, &marks);
    EXPECT_EQ(second, (Marks{1, 0, 0, 0}));
    marks.includePartial = true;
    CountHits("QBXY", "AZZB", 4, &marks);
    EXPECT_EQ(first, (Marks{1, 1, 0, 0}));
    EXPECT_EQ(second, (Marks{1, 0, 0, 1}));
}

TEST(CodePuzzle, SolvesThePuzzlesThatItMakes) {
    const Codes all = AllCodes();
    std::mt19937 generator(1);
    // The views point into all, which must stay alive and unchanged while the source is in use.
    // Dividing by 2^32 keeps the draws below 1.
    const ClueSource source{all.size(), [&](size_t i) -> std::string_view { return all[i]; },
                            [&] { return generator() / 4294967296.0; }};

    for (const Hits score : {Hits{.exact = 1}, Hits{.exact = 2}, Hits{.partial = 2}}) {
        const PuzzleRules rules{4, score};
        char text[4][5];
        char* const buffers[] = {text[0], text[1], text[2], text[3]};
        // The first lines may leave more uncovered than the last one can hit.
        for (int attempt = 0; !FindClueLines(rules, "BEAD", source, buffers); ++attempt) {
            // The generator keeps its state between attempts, so a retry works with new draws.
            ASSERT_LT(attempt, 50);
        }
        const Codes lines(buffers, buffers + 4);
        EXPECT_EQ(std::set(lines.begin(), lines.end()).size(), 4u);

        // By brute force, among the codes whose every letter the lines can vouch for.
        std::set<std::string> expected;
        for (const std::string& code : all) {
            bool fits = true;
            for (const auto& line : lines) fits &= CountHits(code, line, 4) == score;
            for (size_t i = 0; i < 4; ++i) {
                // With exact hits a letter needs a line that has it at the same position; with
                // partial hits any position will do.
                fits &= std::ranges::any_of(lines, [&](std::string_view line) {
                    return score.exact ? line[i] == code[i] : line.find(code[i]) != line.npos;
                });
            }
            if (fits) expected.insert(code);
        }
        EXPECT_TRUE(expected.contains("BEAD"));
        const Codes solutions = *SolveClueLines(rules, lines, 1000, Always);
        EXPECT_EQ(std::set(solutions.begin(), solutions.end()), expected);
    }
}

TEST(CodePuzzle, GivesUpOnALineAfterItsTries) {
    int draws = 0;
    // The candidate has no letter of AB, so each try fails and costs one draw.
    ClueSource source{1, [](size_t) { return "XXXXXXXX"; }, [&] { return ++draws, 0.0; }, 7};
    char text[3];
    char* const lines[] = {text};
    EXPECT_FALSE(FindClueLines({2, {.exact = 1}}, "AB", source, lines));
    EXPECT_EQ(draws, 7);
    source.candidateCount = 0;
    EXPECT_FALSE(FindClueLines({2, {.exact = 1}}, "AB", source, lines));
}

TEST(CodePuzzle, ListsSolutionsInOrderUpToTheLimit) {
    const std::string lines[] = {"AB", "CD"};
    // One letter must come from each line at its own place, which leaves CB and AD. CB is first
    // because the last position turns slowest.
    EXPECT_EQ(SolveClueLines({2, {.exact = 1}}, lines, 9, Always), (Codes{"CB", "AD"}));
    EXPECT_EQ(SolveClueLines({2, {.exact = 1}}, lines, 0, Always), Codes{"CB"});
    EXPECT_EQ(SolveClueLines({2, {.exact = 2}}, lines, 9, Always), Codes{});

    const std::string withoutLetters[] = {"AB", "BA"};
    EXPECT_EQ(SolveClueLines({2, {.partial = 1}}, withoutLetters, 9, Always), Codes{});
}

TEST(CodePuzzle, CanBeCancelled) {
    // Each position must agree with one of the two lines, 20 with each, which allows about 1.4e11
    // codes. That is far above the limit of 2^30, so the callback has to end the search.
    const std::string a(40, 'A'), b(40, 'B');
    const std::string lines[] = {a, b};
    EXPECT_FALSE(SolveClueLines({40, {.exact = 20}}, lines, 1 << 30, [] { return false; }));
}

}  // namespace

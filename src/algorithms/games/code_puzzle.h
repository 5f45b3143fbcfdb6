// Code-breaking puzzles: a secret code is to be found from clue lines, each of which is known to
// have so many right characters in the right place and so many in a wrong one.
//
// In the puzzles made and solved here, all the lines have the same score.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "algorithms/keep_going.h"

// Macros receive it as two 32-bit integers in this order.
struct Hits {
    int32_t partial = 0;
    int32_t exact = 0;

    friend bool operator==(Hits, Hits) = default;
};

// One cell a position of each code. A cell is set to 1 when its position takes part in a hit, and
// is never cleared.
struct HitMarks {
    std::span<int32_t> first;
    std::span<int32_t> second;
    bool includePartial = false;
};

// Scores the first `length` positions; a shorter code counts as padded with zero bytes.
Hits CountHits(std::string_view first, std::string_view second, size_t length,
               const HitMarks* marks = nullptr);

struct PuzzleRules {
    size_t codeLength = 0;
    Hits score;  // Of every line against the secret.
};

struct ClueSource {
    size_t candidateCount = 0;
    std::function<std::string_view(size_t index)> candidate;
    std::function<double()> random;  // Uniform in [0, 1).
    int triesPerLine = 0;            // 1000 unless positive.
};

// Draws different lines with the wanted score, such that their hits together touch every position.
// Each line has room for the code and a terminating zero. False when a line ran out of tries.
bool FindClueLines(const PuzzleRules& rules, std::string_view secret, const ClueSource& source,
                   std::span<char* const> lines);

// The codes that score as the rules say against every line: at least one if there is any, and no
// more than `maxSolutions` otherwise. Nothing when the search was cancelled.
//
// Only characters that occur in the lines are tried, and the search is complete only when the score
// has exact hits alone or partial hits alone.
std::optional<std::vector<std::string>> SolveClueLines(const PuzzleRules& rules,
                                                       std::span<const std::string> lines,
                                                       int maxSolutions,
                                                       const KeepGoing& keepGoing);

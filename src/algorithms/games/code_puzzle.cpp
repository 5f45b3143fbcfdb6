#include "algorithms/games/code_puzzle.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr char kUsed = 2;       // Replaces a character that has scored.
constexpr char kUnknown = '*';  // A position that the solver has not chosen yet.
constexpr int kDefaultTries = 1000;
constexpr size_t kMaxPartialLetters = 26;
constexpr unsigned kCandidatesPerPoll = 64;

std::string Padded(std::string_view code, size_t length) {
    std::string padded(code.substr(0, length));
    padded.resize(length);
    return padded;
}

// The positions that the lines accepted so far have hit, in the lines and in the secret.
struct Coverage {
    std::vector<int32_t> line;
    std::vector<int32_t> secret;
};

size_t CountMarks(const std::vector<int32_t>& marks) {
    return std::accumulate(marks.begin(), marks.end(), size_t{0});
}

// Adds the line's hits to the coverage if it scores right and brings that up to `required`.
bool AcceptLine(const PuzzleRules& rules, std::string_view line, std::string_view secret,
                size_t required, Coverage& coverage) {
    Coverage trial = coverage;
    const HitMarks marks{trial.line, trial.secret, rules.score.partial > 0};
    if (CountHits(line, secret, rules.codeLength, &marks) != rules.score) return false;
    if (CountMarks(trial.line) < required || CountMarks(trial.secret) < required) return false;
    coverage = std::move(trial);
    return true;
}

void DrawLine(const ClueSource& source, size_t length, char* line) {
    const auto pick = static_cast<size_t>(source.random() * source.candidateCount);
    Padded(source.candidate(pick), length).copy(line, length);
    line[length] = '\0';
}

// Appends the characters of `more` that are neither there yet nor excluded.
void AddLetters(std::string& letters, std::string_view more, std::string_view excluded = {}) {
    for (const char letter : more) {
        if (letters.find(letter) == letters.npos && excluded.find(letter) == excluded.npos) {
            letters += letter;
        }
    }
}

// With exact hits a position holds one of the letters of its column; with partial hits, one of the
// letters that its column lacks.
std::string PickLetters(const PuzzleRules& rules, std::span<const std::string> lines,
                        size_t position) {
    std::string column;
    for (const std::string_view line : lines) {
        if (position < line.size()) AddLetters(column, line.substr(position, 1));
    }
    if (rules.score.partial == 0) return column;

    std::string others;
    for (const std::string_view line : lines) {
        AddLetters(others, line.substr(0, rules.codeLength), column);
    }
    return others.substr(0, kMaxPartialLetters);
}

// Runs through the codes like an odometer whose position 0 turns fastest. The positions below
// `open_` are still unknown, so a pattern that cannot fit rules out a whole family of codes.
class Odometer {
public:
    explicit Odometer(std::vector<std::string> letters)
        : letters_(std::move(letters)),
          choice_(letters_.size()),
          pattern_(letters_.size(), kUnknown),
          open_(letters_.size()) {
        Descend();
    }

    const std::string& Pattern() const { return pattern_; }
    size_t OpenPositions() const { return open_; }

    void Descend() { Choose(--open_, 0); }

    // Leaves the current family for the next one; false after the last.
    bool Advance() {
        while (choice_[open_] + 1 == letters_[open_].size()) {
            pattern_[open_] = kUnknown;
            if (++open_ == pattern_.size()) return false;
        }
        Choose(open_, choice_[open_] + 1);
        return true;
    }

private:
    void Choose(size_t position, size_t choice) {
        choice_[position] = choice;
        pattern_[position] = letters_[position][choice];
    }

    std::vector<std::string> letters_;
    std::vector<size_t> choice_;
    std::string pattern_;
    size_t open_;
};

// Whether a pattern with these hits can still reach the score; each open position may add one hit.
bool CanReach(Hits score, Hits hits, int64_t openPositions) {
    if (openPositions == 0) return hits == score;
    const bool exactOnly = score.partial == 0;
    const int32_t wanted = exactOnly ? score.exact : score.partial;
    const int32_t reached = exactOnly ? hits.exact : hits.partial;
    return hits.exact + hits.partial <= wanted && reached + openPositions >= wanted;
}

}  // namespace

Hits CountHits(std::string_view first, std::string_view second, size_t length,
               const HitMarks* marks) {
    std::string a = Padded(first, length);
    std::string b = Padded(second, length);
    Hits hits;
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) continue;
        ++hits.exact;
        a[i] = b[i] = kUsed;
        if (marks) marks->first[i] = marks->second[i] = 1;
    }
    for (size_t i = 0; i < length; ++i) {
        const size_t j = a[i] == kUsed ? b.npos : b.find(a[i]);
        if (j == b.npos) continue;
        ++hits.partial;
        b[j] = kUsed;
        if (marks && marks->includePartial) marks->first[i] = marks->second[j] = 1;
    }
    return hits;
}

bool FindClueLines(const PuzzleRules& rules, std::string_view secret, const ClueSource& source,
                   std::span<char* const> lines) {
    if (source.candidateCount == 0) return false;
    const size_t length = rules.codeLength;
    Coverage coverage{std::vector<int32_t>(length), std::vector<int32_t>(length)};
    for (size_t k = 0; k < lines.size(); ++k) {
        const size_t required = k + 1 == lines.size() ? length : std::min(k, length);
        const std::string_view line(lines[k], length);
        const auto repeats = [&](const char* other) {
            return line == std::string_view(other, length);
        };
        int triesLeft = source.triesPerLine > 0 ? source.triesPerLine : kDefaultTries;
        do {
            if (triesLeft-- == 0) return false;
            DrawLine(source, length, lines[k]);
        } while (std::ranges::any_of(lines.first(k), repeats) ||
                 !AcceptLine(rules, line, secret, required, coverage));
    }
    return true;
}

std::optional<std::vector<std::string>> SolveClueLines(const PuzzleRules& rules,
                                                       std::span<const std::string> lines,
                                                       int maxSolutions,
                                                       const KeepGoing& keepGoing) {
    std::vector<std::string> solutions;
    // No line says anything about the last position. This also keeps a huge length cheap.
    const auto isShort = [&](const std::string& line) { return line.size() < rules.codeLength; };
    if (std::ranges::all_of(lines, isShort)) return solutions;

    std::vector<std::string> letters;
    for (size_t position = 0; position < rules.codeLength; ++position) {
        letters.push_back(PickLetters(rules, lines, position));
        if (letters.back().empty()) return solutions;
    }
    if (letters.empty()) return solutions;

    Odometer odometer(std::move(letters));
    const auto fitsLine = [&](std::string_view line) {
        const Hits hits = CountHits(odometer.Pattern(), line, rules.codeLength);
        return CanReach(rules.score, hits, odometer.OpenPositions());
    };
    for (unsigned candidate = 1;; ++candidate) {
        if (candidate % kCandidatesPerPoll == 0 && !keepGoing()) return std::nullopt;
        if (std::ranges::all_of(lines, fitsLine)) {
            if (odometer.OpenPositions() > 0) {
                odometer.Descend();
                continue;
            }
            solutions.push_back(odometer.Pattern());
            if (std::ssize(solutions) >= maxSolutions) return solutions;
        }
        if (!odometer.Advance()) return solutions;
    }
}

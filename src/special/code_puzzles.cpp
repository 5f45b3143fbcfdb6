// The built-ins that score, make and solve code-breaking puzzles.

#include <chrono>
#include <string>
#include <vector>

#include "algorithms/games/code_puzzle.h"
#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/pump.h"
#include "interp/values/string_list.h"
#include "platform/memory/address_probe.h"
#include "platform/system/random.h"
#include "special/builtins.h"

namespace {

std::optional<std::span<int32_t>> MarksAt(const Invocation& invocation, int k, size_t count) {
    const auto bytes = invocation.WritableBytes(k, count * sizeof(int32_t));
    if (!bytes || !invocation.Address(k)) return std::nullopt;
    return std::span(reinterpret_cast<int32_t*>(bytes->data()), count);
}

Error StoreHits(Invocation& invocation, const HitMarks* marks) {
    const auto cells = invocation.WritableBytes(2, sizeof(Hits));
    if (!cells) return Error::BadAddress;
    const std::string_view first = invocation.Text(0);
    StoreUnaligned(cells->data(), CountHits(first, invocation.Text(1), first.size(), marks));
    return Error::None;
}

// quoGetHits code1, code2, hits, marks1, marks2 [, markPartial]
Error quoGetHits(Invocation& invocation) {
    const size_t length = std::strlen(invocation.Text(0));
    const auto first = MarksAt(invocation, 3, length);
    const auto second = MarksAt(invocation, 4, length);
    if (!first || !second) return Error::BadAddress;
    const HitMarks marks{*first, *second, invocation.Int(5) > 0};
    return StoreHits(invocation, &marks);
}

// quoGetHitsF code1, code2, hits
Error quoGetHitsF(Invocation& invocation) { return StoreHits(invocation, nullptr); }

struct Puzzle {
    PuzzleRules rules;
    std::vector<char*> lines;
};

// Both commands take the array of lines third, and length, line count, exact and partial hits in a
// row.
Error ReadPuzzle(const Invocation& invocation, int lengthParam, Puzzle& puzzle) {
    const int32_t length = invocation.Int(lengthParam);
    const int32_t lineCount = invocation.Int(lengthParam + 1);
    if (length < 1 || lineCount < 1) return Error::BadParameters;
    const auto addresses = invocation.ReadableBytes(2, lineCount * sizeof(char*));
    if (!addresses) return Error::BadAddress;

    puzzle.rules = {
        static_cast<size_t>(length),
        {.partial = invocation.Int(lengthParam + 3), .exact = invocation.Int(lengthParam + 2)}};
    puzzle.lines.resize(lineCount);
    std::memcpy(puzzle.lines.data(), addresses->data(), addresses->size());
    return Error::None;
}

double DrawUniform() {
    static RandomState state;
    uint8_t bytes[sizeof(double)];
    VectRandom(bytes, ElemType::Double, RandomMode::Plain, {}, &state);
    return LoadUnaligned<double>(bytes);
}

// quoFindCLitLines failed, candidates, lines, secret, length, lineCount, exact [, partial, tries]
Error quoFindCLitLines(Invocation& invocation) {
    Puzzle puzzle;
    RETURN_IF_FAILED(ReadPuzzle(invocation, 4, puzzle));
    for (char* line : puzzle.lines) {
        if (!IsWritable(line, puzzle.rules.codeLength + 1)) return Error::BadAddress;
    }
    const NameTable* list = invocation.Lists().Table(invocation.Number(1));
    const ClueSource source{.candidateCount = list ? list->Highest() : 0,
                            .candidate = [list](size_t index) { return list->Name(index + 1); },
                            .random = DrawUniform,
                            .triesPerLine = invocation.Int(8)};
    invocation.SetNumber(
        0, FindClueLines(puzzle.rules, invocation.Text(3), source, puzzle.lines) ? 0 : 1);
    return Error::None;
}

// Keeps the windows alive and watches the macro's stop expression, if it has given one.
class StopWatcher {
public:
    StopWatcher(MacroContext& context, std::string_view expression)
        : context_(context), expression_(expression) {}

    bool KeepGoing() {
        if (expression_.empty()) return true;
        if (!stopCheck_.KeepGoing(kMessagesPerPoll)) return false;
        if (Clock::now() < nextTest_) return true;
        nextTest_ = Clock::now() + kTestInterval;
        Value value;
        error_ = EvalExprText(context_, expression_, ExprText::ReportErrors, value);
        return !Failed(error_) && RoundToInt64(value.re) == 0;
    }

    Error Outcome() const { return error_; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMessagesPerPoll = 100;
    static constexpr std::chrono::milliseconds kTestInterval{200};

    MacroContext& context_;
    std::string expression_;
    StopCheck stopCheck_;
    Clock::time_point nextTest_;
    Error error_ = Error::None;
};

// quoCLitSolveLst solutions, most, lines, length, lineCount, exact [, partial, stop]
Error quoCLitSolveLst(Invocation& invocation) {
    Puzzle puzzle;
    RETURN_IF_FAILED(ReadPuzzle(invocation, 3, puzzle));
    // Copies, because the stop expression may move the macro's texts.
    std::vector<std::string> lines;
    for (const char* address : puzzle.lines) {
        const auto line = ReadableText(address, puzzle.rules.codeLength);
        if (!line) return Error::BadAddress;
        lines.emplace_back(*line);
    }
    double list = invocation.Number(0);
    RETURN_IF_FAILED(invocation.Lists().Init(list));
    invocation.SetNumber(0, list);

    StopWatcher watcher(invocation.context, invocation.Text(7));
    const auto solutions =
        SolveClueLines(puzzle.rules, lines, invocation.Int(1), [&] { return watcher.KeepGoing(); });
    if (!solutions) return watcher.Outcome();
    for (const std::string& solution : *solutions)
        RETURN_IF_FAILED(invocation.Lists().AddItem(list, solution));
    return Error::None;
}

constexpr Builtin kCodePuzzleBuiltins[] = {
    {Command::quoCLitSolveLst, quoCLitSolveLst, Attribute::Unlisted},
    {Command::quoFindCLitLines, quoFindCLitLines, Attribute::Unlisted},
    {Command::quoGetHits, quoGetHits, Attribute::Unlisted},
    {Command::quoGetHitsF, quoGetHitsF, Attribute::Unlisted},
};

}  // namespace

void RegisterCodePuzzleBuiltins() { RegisterBuiltins(kCodePuzzleBuiltins); }

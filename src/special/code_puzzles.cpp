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

std::optional<std::span<int32_t>> MarksAt(const Call& call, int k, size_t count) {
    const auto bytes = call.WritableBytes(k, count * sizeof(int32_t));
    if (!bytes || !call.Address(k)) return std::nullopt;
    return std::span(reinterpret_cast<int32_t*>(bytes->data()), count);
}

Error StoreHits(Call& call, const HitMarks* marks) {
    const auto cells = call.WritableBytes(2, sizeof(Hits));
    if (!cells) return Error::BadAddress;
    const std::string_view first = call.Text(0);
    StoreUnaligned(cells->data(), CountHits(first, call.Text(1), first.size(), marks));
    return Error::None;
}

// quoGetHits code1, code2, hits, marks1, marks2 [, markPartial]
Error quoGetHits(Call& call) {
    const size_t length = std::strlen(call.Text(0));
    const auto first = MarksAt(call, 3, length);
    const auto second = MarksAt(call, 4, length);
    if (!first || !second) return Error::BadAddress;
    const HitMarks marks{*first, *second, call.Int(5) > 0};
    return StoreHits(call, &marks);
}

// quoGetHitsF code1, code2, hits
Error quoGetHitsF(Call& call) { return StoreHits(call, nullptr); }

struct Puzzle {
    PuzzleRules rules;
    std::vector<char*> lines;
};

// Both commands take the array of lines third, and length, line count, exact and partial hits in a
// row.
Error ReadPuzzle(const Call& call, int lengthParam, Puzzle& puzzle) {
    const int32_t length = call.Int(lengthParam);
    const int32_t lineCount = call.Int(lengthParam + 1);
    if (length < 1 || lineCount < 1) return Error::BadParameters;
    const auto addresses = call.ReadableBytes(2, lineCount * sizeof(char*));
    if (!addresses) return Error::BadAddress;

    puzzle.rules = {static_cast<size_t>(length),
                    {.partial = call.Int(lengthParam + 3), .exact = call.Int(lengthParam + 2)}};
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
Error quoFindCLitLines(Call& call) {
    Puzzle puzzle;
    RETURN_IF_FAILED(ReadPuzzle(call, 4, puzzle));
    for (char* line : puzzle.lines) {
        if (!IsWritable(line, puzzle.rules.codeLength + 1)) return Error::BadAddress;
    }
    const NameTable* list = call.Lists().Table(call.Number(1));
    const ClueSource source{.candidateCount = list ? list->Highest() : 0,
                            .candidate = [list](size_t index) { return list->Name(index + 1); },
                            .random = DrawUniform,
                            .triesPerLine = call.Int(8)};
    call.SetNumber(0, FindClueLines(puzzle.rules, call.Text(3), source, puzzle.lines) ? 0 : 1);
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
Error quoCLitSolveLst(Call& call) {
    Puzzle puzzle;
    RETURN_IF_FAILED(ReadPuzzle(call, 3, puzzle));
    // Copies, because the stop expression may move the macro's texts.
    std::vector<std::string> lines;
    for (const char* address : puzzle.lines) {
        const auto line = ReadableText(address, puzzle.rules.codeLength);
        if (!line) return Error::BadAddress;
        lines.emplace_back(*line);
    }
    double list = call.Number(0);
    RETURN_IF_FAILED(call.Lists().Init(list));
    call.SetNumber(0, list);

    StopWatcher watcher(call.context, call.Text(7));
    const auto solutions =
        SolveClueLines(puzzle.rules, lines, call.Int(1), [&] { return watcher.KeepGoing(); });
    if (!solutions) return watcher.Outcome();
    for (const std::string& solution : *solutions)
        RETURN_IF_FAILED(call.Lists().AddItem(list, solution));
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

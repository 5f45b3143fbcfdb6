/*
 * Records for each line of a running macro the time it took, or a mark telling whether it was
 * executed or passed over. The records are kept in an Int64 vector among the macro's variables,
 * with cells numbered by offset in the text, so that a line's record lies at the offset of its
 * start. StartProfilerClock must have run before the first ProfileLine, which then restarts the
 * clock itself. For the report, text and cells are walked side by side, and the list is saved and
 * opened in an editor.
 */
#include "interp/run/debugger/profiler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/numbers/number_text.h"
#include "base/scoped.h"
#include "interp/run/debugger/stepping.h"
#include "platform/files/file_doc.h"
#include "platform/files/program_folders.h"
#include "platform/system/elapsed_time.h"

namespace {

using Skip = SkipState::Kind;
using Cells = std::span<const int64_t>;

constexpr std::string_view kVectorName = "_vProfiler_";

// Relies on the marking modes coming last in TraceMode.
bool MarksLines(TraceMode mode) { return mode >= TraceMode::MarkLines; }

// The number by which the report tells why a line was passed over; 0 for an executed one.
uint32_t SkipCode(const SkipState& skip) {
    constexpr int kDeepestShown = 14;
    // The cap keeps the groups of codes apart: an untaken branch at depth 20 gives 0xFFC1 + 14 =
    // 0xFFCF, still below the 0xFFD1 where taken branches begin.
    const uint32_t depth = std::min(skip.depth, kDeepestShown);
    switch (skip.kind) {
        case Skip::None: return 0;
        case Skip::NextLine: return 0xFFC0;
        case Skip::UntakenBranch: return 0xFFC1 + depth;
        case Skip::TakenBranch: return 0xFFD1 + depth;
        case Skip::LeftLoop: return 0xFFF0 + depth;
        // The top bit sets these codes apart from the others, and the label's number fills the
        // rest.
        case Skip::LabelSearch: return 0x80000000 | skip.label;
    }
    return 0;
}

int64_t* CellOfLine(MacroContext& context) {
    VarTable& locals = *context.locals;
    VarRef& vector = context.run->profilerVector;
    // The reference is cached in the shared run state, so it has to be looked up again when
    // another macro with its own table is running.
    if (vector.Table() != &locals) vector = locals.Find(kVectorName);
    if (!vector) vector = locals.Add(kVectorName, VarKind::Object);
    VectorBlock** holder = vector.Holder();
    if (!holder) return nullptr;

    constexpr int kSpareCells = 100;
    const bool isOurs = *holder && (*holder)->elemType == ElemType::Int64;
    // Grows when the offset lies beyond the last cell: a line at 950 with 900 cells asks for 1050.
    // The spare cells save an allocation for the next few lines. A vector of another type is
    // replaced without keeping its contents.
    if (!isOurs || std::ssize((*holder)->Elements<int64_t>()) <= context.place.lineOffset) {
        const auto keep = isOurs ? VectOption::Keep | VectOption::ZeroGrowth | VectOption::Spare
                                 : Flags<VectOption>();
        if (Failed(VectAlloc(*holder, context.place.lineOffset + kSpareCells, ElemType::Int64,
                             keep))) {
            return nullptr;
        }
    }
    return (*holder)->Data<int64_t>() + context.place.lineOffset;
}

double Ticks(Cells cells) { return std::accumulate(cells.begin(), cells.end(), 0.0); }

std::string Milliseconds(double ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Rounds down to whole microseconds. At 10 MHz, 12345 ticks are 1234.5 microseconds and show
    // as 1.234.
    return Format("% 10.3f\t", std::floor(ticks * 1e6 / frequency.QuadPart) * 0.001);
}

constexpr int64_t kExecuted = 1;  // The mark of an executed line.

// A mark is the skip code plus 1, so that a line that the run never came to has none.
std::string Mark(int64_t mark) {
    return mark ? Format("0x%08x\t", static_cast<uint32_t>(mark - 1)) : Format("%10s\t", "");
}

// With its line break.
std::string_view FirstLine(std::string_view text) {
    // Without a line break `end` is the size of the text, and substr cuts the one character too
    // many, so the last line comes out whole.
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    return text.substr(0, end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
}

// Marks are no times, so a marked list counts lines instead: those executed, or those passed
// over where only these are marked.
std::string Total(Cells cells, TraceMode mode, int markedLines) {
    if (mode == TraceMode::MarkLines) return Format("% 10d\tlines executed", markedLines);
    if (mode == TraceMode::MarkSkippedLines) return Format("% 10d\tlines passed over", markedLines);
    return Milliseconds(Ticks(cells)) + "ms total";
}

// Needs at least one cell that is not 0, as the loop that drops the trailing zeros has no other
// end; WriteProfilerReport sees to that. Lines behind the last record are left out of the list.
std::string ComposeReport(const MacroText& text, Cells cells, TraceMode mode) {
    const bool marks = MarksLines(mode);
    const Cells all = cells;
    std::string list;
    int markedLines = 0;
    while (cells.back() == 0) cells = cells.first(cells.size() - 1);
    for (std::string_view rest = text.View(); !rest.empty() && !cells.empty();) {
        const std::string_view line = FirstLine(rest);
        // One character of text answers to one cell, so the line's length also gives its share of
        // the cells.
        const Cells ofLine = cells.first(std::min(line.size(), cells.size()));
        if (marks) {
            // The mark sits in the cell of the line's first character, and the maximum finds it
            // among the zeros.
            const int64_t mark = std::ranges::max(ofLine);
            const bool counted = mode == TraceMode::MarkLines ? mark == kExecuted : mark != 0;
            markedLines += counted ? 1 : 0;
            list += Mark(mark);
        } else {
            list += Milliseconds(Ticks(ofLine));
        }
        list += line;
        rest.remove_prefix(line.size());
        cells = cells.subspan(ofLine.size());
    }
    return "\r\n" + Total(all, mode, markedLines) + ", file: \"" + text.Name() + "\"\r\n\r\n" +
           list;
}

}  // namespace

void StartProfilerClock(RunState& run) { run.profilerClock = ReadPerformanceCounter(); }

void ProfileLine(MacroContext& context, const SkipState& skip) {
    if (context.flags.Has(ContextFlag::ThreadCopy)) return;
    RunState& run = *context.run;
    // Read before the bookkeeping, and the clock is restarted after it, so the profiler's own work
    // is charged to no line.
    const int64_t ticks = ReadPerformanceCounter() - run.profilerClock;
    // A time counts as at least one tick, so that an executed line differs from one never reached.
    // Times add up over repeated passes, while a mark replaces the one before. Where skipped lines
    // are marked, an executed line leaves its cell as it is.
    if (int64_t* cell = CellOfLine(context)) {
        if (!MarksLines(run.traceMode)) {
            *cell += std::max<int64_t>(ticks, 1);
        } else if (skip.Active() || run.traceMode == TraceMode::MarkLines) {
            *cell = int64_t{SkipCode(skip)} + 1;
        }
    }
    if (!skip.Active() && run.flags.Has(Run::Pause)) WriteProfilerReport(context);
    StartProfilerClock(run);
}

void ProfileGivenUpLine(MacroContext& context, const WaitingLine& waiting) {
    if (!context.run->profilerOn) return;
    // The time since the clock was started goes to the line that waited, not to the current one.
    // The empty skip state makes it count as executed.
    const ScopedValue lineOffset(context.place.lineOffset, waiting.place.lineOffset);
    ProfileLine(context, {});
}

void WriteProfilerReport(const MacroContext& context) {
    const VectorBlock* vector = context.locals->Find(kVectorName).Vector();
    if (!vector || vector->elemType != ElemType::Int64) return;
    const Cells cells = vector->Elements<int64_t>();
    // Fewer than two recorded cells make no report, which also guarantees the cell that
    // ComposeReport needs.
    if (std::ranges::count_if(cells, [](int64_t cell) { return cell != 0; }) < 2) return;

    const std::string path = GetProgramPath("ProfilerList.txt");
    const std::string report = ComposeReport(*context.text, cells, context.run->traceMode);
    if (FileDocument().SaveFile(path, AsBytes(report))) {
        g_Host->LoadEditor(path);
    }
}

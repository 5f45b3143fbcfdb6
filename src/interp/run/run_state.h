// The state of the run as a whole, whichever of its macros is executing, and beside it what the
// program and its threads share.
//
// A run belongs to the interpreter thread; the macro threads that it starts read its flags and
// share its cells, lists and objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/flags.h"
#include "interp/host.h"
#include "interp/parse/evaluator.h"
#include "interp/run/status_cells.h"
#include "interp/values/objects.h"
#include "interp/values/string_list.h"
#include "interp/values/variable.h"
#include "platform/handle.h"
#include "platform/system/random.h"

// Macros read these through !MacroStat.
enum class Run : uint32_t {
    Running = 0x002,
    Pause = 0x004,          // The run waits before its next line.
    Tracing = 0x008,        // Every line asks for a pause.
    ErrorShown = 0x010,     // Outside a statement's result. Comes in place of Running.
    QueuedCommand = 0x020,  // Another thread's command string is being executed.
    CommandString = 0x040,
    ChangingMacro = 0x080,  // The line calls or leaves a macro. Comes in place of Running.
    PausedAtEnd = 0x100,
};
DECLARE_FLAGS(Run);

// The debugger: what the run is heading for before it pauses again.
enum class StepMode : uint8_t {
    None = 0,
    OutOfCall = 1,  // The target is a call depth,
    OutOfLoop = 2,  // a loop level,
    ToCursor = 3,   // an offset in the text,
    Over = 4,       // a call depth.

    // Wishes for the next macro that is started by name.
    StartStepping = 17,
    StartToCursor = 18,
};

// How the debugger follows a run that it does not hold.
enum class TraceMode {
    Off,
    Follow,  // The caret follows the running macro.

    // The profiler notes how a line was passed instead of how long it took.
    MarkLines,
    MarkSkippedLines,
};

// The generator behind Random: its two words, the draws since the last seed, and whether a seed has
// been given since the run started.
struct RandomGenerator {
    RandomState words;
    uint32_t draws = 0;
    bool seeded = false;
};

// Where Permanent variables are kept unless the group says otherwise.
constexpr char kDefaultPermanentFile[] = "mcvarprm.ini";

// What one run shares among the top-level macro and all that it calls. Macro threads see the same
// one. Its lifecycle (lifecycle.cpp) sets it up when the run starts and clears it when it ends.
struct RunState {
    RunState();
    ~RunState();

    Flags<Run> flags;

    // A built-in that waits or computes for long gives up when this turns false.
    bool IsMacroRunning() const { return flags.Has(Run::Running); }
    void Stop() { flags = {}; }

    // Stops the run before its next line. A traced run, and one that stands at its end, pause
    // there instead.
    void RequestStop() {
        if (flags.Any(Run::Tracing | Run::PausedAtEnd)) {
            flags.Set(Run::Pause);
        } else {
            Stop();
        }
    }

    // The user has seen an error that no statement returns. The break options decide, after the
    // line, whether the run goes on.
    void NoteShownError() {
        if (!IsMacroRunning()) return;
        flags = flags.Without(Run::Running | Run::PausedAtEnd) | Run::ErrorShown;
    }

    // The command string to execute when the run ends.
    std::string exitCommand;

    // The dialog events that set g_WakeEvent. Bit 0 stands for a remote variable access as well.
    uint32_t wakeMask = 0;

    StepMode stepMode = StepMode::None;
    int stepTarget = 0;

    // The editor that shows the macro that runs now, if one does: the one a run starts with, then
    // that of the current context (MakeCurrent). Code inside a run changes the context's.
    EditorRef editor;

    // Tested before every line; empty if there is none. The first character tells how: '$' pauses
    // when the expression is not 0, '%' when its value changes, '>' executes a statement, '~' does
    // nothing. Change it with SetBreakCondition (debugger/break_condition.h).
    std::string breakCondition;

    // The document that the condition was set for: the CRC-32 of its path (0: none), and its
    // editor.
    uint32_t breakCrc = 0;
    EditorRef breakEditor;

    // Its words go on from one run to the next, and a macro thread draws from them too.
    RandomGenerator random;

    // What built-ins leave for the macro to read (!Result, !StrResult, !Error, ...). Macro threads
    // write and read the same cells, and they last from one run to the next.
    ResultCells cells;

    // The objects and the string lists, which macro threads make, use and delete too. The run's
    // end deletes them.
    ObjectTable objects;
    StringLists lists;

    // The debugger's and the profiler's own state. Only the interpreter thread uses it: a macro
    // thread runs neither. The options (the trace mode, Stop disabled, the profiler on) are the
    // user's and last from one run to the next.
    TraceMode traceMode = TraceMode::Off;
    bool stopDisabled = false;  // The statement Stop does nothing.
    bool profilerOn = false;

    // False while a run stands at its very first line, which the step that has started it
    // executes.
    bool stepArmed = false;

    // Set next statement has moved the run while it paused.
    bool nextStatementSet = false;

    // Of a condition that pauses when its value changes: the value it had last. And whether the
    // condition is being evaluated now, which no line of it tests again.
    std::optional<double> breakLastValue;
    bool testingCondition = false;

    // The macro's vector of profiler data, and the counter of the clock when the last line began.
    VarRef profilerVector;
    int64_t profilerClock = 0;

    // What the interpreter thread runs the macros with: its evaluator, the context of the
    // top-level macro, and the innermost macro that runs now, null while none does (MakeCurrent
    // in lifecycle.h changes it). They are for code that has no context. A macro thread has an
    // evaluator and copies of the contexts of its own, so code that has a context uses its `eval`
    // and never these.
    Evaluator mainEval;
    std::unique_ptr<MacroContext> topContext;
    MacroContext* currentMacro = nullptr;
};

// The run of the interpreter thread, and the one way to it for code that has no context: the
// message pump, the hosts' windows and menu commands, a run's start and end. A context reaches the
// same run as `run`.
inline RunState g_Run;

// Of the program as a whole, from [Settings] and where it was started.

// The folder in which a macro with a relative name is looked for: that of the program.
inline std::string g_MacroSearchDir;

// The background of macro dialogs.
inline uint32_t g_DialogColor = 0;

// Of the process, for every thread.

// Bit n is set while macro thread n runs and was not started hidden. The threads that run at all
// are in g_RunningThreadMask (values/name_table.h), since the tables lock by it.
inline std::atomic<uint32_t> g_VisibleThreadMask = 0;

// An auto-reset event that rouses a macro in Pause or RpcWait. It lasts as long as the program.
inline const KernelHandle g_WakeEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr));

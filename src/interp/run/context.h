// The state of one running macro: where it reads, its open loops and calls, its variables.
//
// Every macro that another one calls gets a context of its own, which points to its caller's. What
// the expressions of a statement need while they are evaluated is kept apart, in an Evaluator,
// which all the contexts of one thread share. What the run as a whole is doing (its flags, the
// debugger's aim, the editor that shows it) is in the RunState that all of them share.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "interp/parse/evaluator.h"
#include "interp/parse/lexical.h"
#include "interp/run/calls/call_record.h"
#include "interp/run/calls/macro_request.h"
#include "interp/run/line_place.h"
#include "interp/run/run_state.h"
#include "interp/run/skip_state.h"
#include "interp/values/labels.h"
#include "interp/values/variable.h"

enum class ContextFlag : uint32_t {
    // The options of SetBreak.
    BoxesOfferCancel = 0x01,
    CommandsInterrupt = 0x02,
    EscStops = 0x04,
    ErrorsStop = 0x08,
    ReportDllFaults = 0x10,
    ReportOleErrors = 0x20,

    OnlyStopInterrupts = 0x40,  // While StrExecute waits for a macro thread.
    ThreadCopy = 0x80,          // The context of a macro thread, which pumps no messages.
    LockVarPtr = 0x100,
    DialogClosed = 0x200,
    HasKeptVariables = 0x800,  // Some are Permanent or Global.
    SharesLocals = 0x1000,     // Started by CallCommon.
    DisableMsg = 0x8000,
    HasExternFn = 0x10000,
    HasExternObj = 0x20000,
    DisableWait = 0x100000,
};
DECLARE_FLAGS(ContextFlag);

constexpr auto kBreakOptions = ContextFlag::BoxesOfferCancel | ContextFlag::CommandsInterrupt |
                               ContextFlag::EscStops | ContextFlag::ErrorsStop |
                               ContextFlag::ReportDllFaults | ContextFlag::ReportOleErrors;

struct LoopLevel {
    int64_t remaining;  // 0 for an endless loop.
    int64_t pass;       // From 0.
    Cursor start;
};

constexpr int kMaxLoopLevels = 32;

struct MacroContext {
    MacroContext(Evaluator& evaluator, RunState& state) : eval(&evaluator), run(&state) {}

    Evaluator* eval;
    RunState* run;
    MacroContext* caller = nullptr;  // The macro that called this one.
    int macroDepth = 0;              // The number of its callers.
    Flags<ContextFlag> flags;

    std::shared_ptr<MacroText> text;
    Cursor readPos = "";      // The end of the line that was read last.
    Cursor furthestPos = "";  // Label searches go on from here.
    SkipState skipState;

    // The line and the statement being executed. A macro thread works on a copy, so it has its own.
    LinePlace place;

    // The further lines of matrix literals, each joined into one, by where they begin in the text.
    std::map<Cursor, std::string> continuedLiterals;

    // The macro to run when that line is done.
    std::optional<MacroRequest> request;

    int loopLevel = 0;
    std::array<LoopLevel, kMaxLoopLevels> loops{};

    CallStack calls;
    int CallDepth() const { return static_cast<int>(calls.size()) - 1; }

    // Null while no macro runs.
    std::shared_ptr<VarTable> locals;
    std::shared_ptr<LabelTable> labels;

    // By call level: the parameters and Local variables. Made when first needed, then reused.
    std::vector<std::shared_ptr<VarTable>> frameTables;

    // By call level: the function whose parameters stay in the frame for its next call there, or
    // kNoEntry, how often the frame's names had changed then, and whether a parameter holds a
    // text. See run/calls/frames.h.
    struct KeptFrame {
        LabelId function = kNoEntry;
        uint64_t nameChanges = 0;
        bool holdsTexts = false;
    };
    std::vector<KeptFrame> keptFrames;

    // Where the debugger has moved the run out of the calls that it stood in. Those calls are
    // closed, the lines that waited for them are given up, and the main loop of the level that is
    // left goes on here. Null otherwise.
    Cursor nextStatement = nullptr;

    // How subscripts count in a matrix (SetMatrixBase). Every macro starts with 0 and column
    // order; a called macro sets its own, and its caller's are untouched by it.
    int matrixBase = 0;
    bool matrixRowOrder = false;

    // The group of the Permanent variables, and their file (GroupName). A called macro starts with
    // its caller's file and, unless it shares its caller's variables, with its own name as the
    // group; what it sets ends with it.
    std::string groupName;
    std::string permanentFile = kDefaultPermanentFile;

    // The folder of the macro's file, ending in '\', and the editor that shows it, if one does.
    // A macro without a file has its caller's.
    std::string folder;
    EditorRef editor;

    // Keeps the Static variables of macros apart that share their locals.
    uint32_t labelIdBase = 0;

    // Started to find a function that the caller's text lacks: its Function line takes the call
    // that waits in the caller.
    bool findsCallersFunction = false;
};

// One more than the number of calls that can be open. From [Settings].
inline int g_CallStackSize = 65;

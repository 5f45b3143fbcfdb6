// The leading statements of a line that can run without their text: assignments of real numbers and
// strings, and control flow. From the first statement that cannot, or that declines, the text runs.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "interp/cache/expression_tree.h"
#include "interp/parse/statement.h"

class LinePlan {
public:
    // The line must stay where it is.
    LinePlan(MacroContext& context, Cursor line);

    // See ExecLine for `behindLine`. A statement whose trees open a call of the macro's own may
    // leave the line waiting for it (see run/calls/call_record.h); Resume takes it up again with
    // what the call has returned.
    Error Run(MacroContext& context, Cursor behindLine);
    Error Resume(MacroContext& context, Cursor behindLine, WaitingLine& waiting,
                 ReturnedValue& returned);

    // What becomes of the statements behind one that has run.
    enum class RestOfLine { Runs, Skipped };

    // If the run is declined afterwards, it has done nothing.
    struct Action {
        virtual ~Action() = default;
        virtual RestOfLine Do(TreeRun& run, Error& error) = 0;
        bool callsFunctions = false;  // Of the macro: then the line may wait for them.
    };

private:
    struct Step {
        NextStatement statement;
        std::optional<CodeRange> code;   // Of a statement that calls none of the macro's functions.
        std::unique_ptr<Action> action;  // Else its trees; where neither, the text takes over.
        RepeatedDeclines declines;
        bool isGivenUp = false;
    };

    using Steps = std::vector<Step>;
    Error RunSteps(MacroContext& context, Cursor behindLine, Steps::iterator first,
                   CallTape* resumed, ReturnedValue* returned);
    static WaitingLine& Wait(MacroContext& context, int statement, int parameterSlots);
    static void Wait(MacroContext& context, int statement, CallTape&& tape, int parameterSlots);
    static void WaitForCode(MacroContext& context, int statement, const CodeWait& wait,
                            int parameterSlots);

    // Whether the line ends after a statement's code has run, with `error`.
    bool EndsLine(MacroContext& context, Cursor behindLine, Steps::iterator step, CodeEnd end,
                  Error& error, const CodeWait& wait, int parameterSlots);
    // A statement whose code calls, run or taken up: true where the line ends with it.
    [[gnu::noinline]] bool RunCallingStatement(MacroContext& context, Cursor behindLine,
                                               Steps::iterator step, Error& error);

    const Cursor line_;
    LineCode code_;
    Steps steps_;
};

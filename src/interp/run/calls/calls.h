// Call levels and user functions.
//
// Calling a function pushes a level and jumps, like GoSub. The first call leaves the arguments
// behind as text: they are evaluated when the Function line is reached, which is the first to know
// what it wants of them, and the line's parameter list is then kept with the function. Later calls
// evaluate their arguments at once, bind them by position and go straight to the body. A call that
// is a statement of its own ends there, and the main loop runs the body as its next lines. So does
// a call inside a cached line's trees, whose line waits meanwhile (see suspended_line.h); a call
// inside an expression that is read from its text runs a main loop of its own.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "interp/parse/keyword.h"
#include "interp/run/context.h"
#include "interp/values/value.h"

// Opens a level that will return to the current read position.
Error PushCall(MacroContext& context, LabelId label);

// Where a closed level's caller goes on, and the loops that were open at the call.
struct LeftCall {
    Cursor returnPosition;
    int loopLevel;
};

// Closes the innermost level and deletes its variables. Does not move the read position.
LeftCall PopCall(MacroContext& context);

// Deletes the variables of every level from this one up.
void ClearFrameTables(MacroContext& context, int firstLevel);

// At the end of a macro: deletes its variables, unless a caller or a macro thread shares them.
void DeleteMacroVariables(MacroContext& context);

// Pushes the level and jumps. `endsLine` tells whether the call is the line's last statement.
Error StartUserFunction(MacroContext& context, const Keyword& function, std::string_view arguments,
                        bool endsLine);

// The same, and runs the function to its Return. `retry` is set instead if the name has turned out
// to mean a library, so that the call must be parsed again.
Error CallUserFunctionInExpr(MacroContext& context, const Keyword& function,
                             std::string_view arguments, Value& result, bool& retry);

// The same for a call whose arguments the caches have evaluated already, to real numbers: the
// function must be known, and take them by value. False if it is not so and nothing has happened.
bool CallWithRealArguments(MacroContext& context, LabelId function,
                           std::span<const double> arguments, Value& result, Error& error);

// Whether a cached line that calls a function may wait for it in the main loop: not while the
// debugger or the profiler follows the lines one by one.
bool LinesMayWaitForCalls();

// Opens a call as CallWithRealArguments does, and jumps to the body, for a line that is about to
// wait for it. The line's plan completes the newest of `suspendedLines`. False if the call cannot
// be made so and nothing has happened.
bool EnterForWaitingLine(MacroContext& context, LabelId function, std::span<const double> arguments,
                         Error& error);

// The value that the last call returned, for the statement that called it.
Error TakeReturnedValue(MacroContext& context, Value& result);

// Puts back what a suspended line had set aside for its call, which has returned, so that the
// line goes on as if the call had run inside it: where the caller reads, its loops, what it skips
// and the line and statement that it shows.
void PutBackWaitingLine(MacroContext& context, const SuspendedLine& waiting);

// A main loop that ends before the calls that its lines wait for have returned (the run stops, or
// the macro ends inside one) gives the evaluator back the flags and parameter slots that the
// outermost of them had set aside, as the end of a call inside an expression does. The levels stay
// open.
void GiveBackWhatWaitingLinesSetAside(MacroContext& context, int lowestLevel);

// A function that runs out of its text returns 0: if a suspended line waits for a call above
// `lowestLevel`, closes the levels down to the innermost such call, keeps its line in
// `lineToResume` and answers true.
bool ReturnToWaitingLine(MacroContext& context, int lowestLevel);

// What a Function line does: gives the pending call's arguments to the parameters that `formals`
// names, and keeps the list with the function for the calls to come. The caller may be another
// macro, if the function had to be loaded. Nothing without such a call.
Error BindFunctionArgs(MacroContext& context, LabelId function, std::string_view formals);

// The arguments of the call that waits for the next Function line to run in this macro: its own
// newest call, or its caller's if it was started to find the function. Null if none waits.
const WaitingArguments* WaitingCall(const MacroContext& context);

// What Return does in a GoSub or a call, after SetReturnValue: closes the level, and goes on where
// the caller does.
Error ReturnFromCall(MacroContext& context);

// What Return does before it leaves: saves the value from the variables that are about to go.
Error SetReturnValue(MacroContext& context, const Value& value);

// Both, as Return with this value runs in a GoSub or a call. An error in leaving is reported.
Error ReturnWithValue(MacroContext& context, const Value& value);

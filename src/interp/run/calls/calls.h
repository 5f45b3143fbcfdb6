// Call levels and user functions.
//
// Calling a function opens a level and jumps, like GoSub. The first call leaves the arguments
// behind as text: they are bound when the Function line is reached, which is the first to know
// what it wants of them, and the line's parameter list is then kept with the function. Later calls
// evaluate their arguments at once, bind them by position and go straight to the body.
//
// Who runs the body: a call that is a statement lets the main loop run it as its next lines. So
// does a call that a cached line's trees open, whose line waits meanwhile in the call's record
// (see call_record.h), also while the debugger or the profiler follows the lines. Only a call
// inside an expression that is read from its text runs a main loop of its own, since that reading
// cannot be interrupted.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "interp/parse/keyword.h"
#include "interp/run/context.h"
#include "interp/values/operand_stack.h"
#include "interp/values/value.h"

// Whether one more call may be opened: [Settings] CallStack.
bool HasRoomForCall(const MacroContext& context);

// Opens a GoSub level that will return to the current read position.
Error OpenLevel(MacroContext& context, LabelId label);

// A call of one of the macro's own functions, with its arguments as the caller found them.
struct CallSite {
    LabelId function = kNoEntry;
    LabelId body = kNoEntry;            // The function whose lines run, if not `function`'s.
    double thisObject = 0;              // The handle of the object whose method it is, or 0.
    std::string_view text;              // The arguments as text, inside their brackets, or
    std::span<const Value> values;      // the values that a cached line's trees have found, and
    Cursor textBehindValues = nullptr;  // the rest as text, where the trees left it to the text.
    bool byValues = false;
    // The statements behind it on its line run before its Function line, which binds the text.
    bool waitsForFunctionLine = false;
    bool valueAwaited = false;  // By an expression, which takes an error in the arguments.
};

// How many parameters a call of the function has if it can take this many values that trees have
// found: the function is known, and none of them is passed by reference. None otherwise.
std::optional<size_t> ParametersForValues(const MacroContext& context, LabelId function,
                                          size_t count);

// Opens the call, binds its arguments if the function is known, and jumps to the body, or to the
// Function line, which may have to be searched for. An error in the arguments found here is the
// calling statement's, and opens no call.
Error OpenCall(MacroContext& context, const CallSite& site);

// The same, and runs the function to its Return in a main loop of its own. The error is
// ReadCallAgain if the name has turned out to mean a library, so that the call must be parsed
// again.
// This is for a call in an expression that is read from its text, which includes the rest of a
// cached line once a value of its has gone through the text or is one that the line's tape cannot
// hold (an array, an object): such a line can no longer wait.
Error CallForValue(MacroContext& context, const CallSite& site, Value& result);

// Opens the call for a cached line that waits for it: the new record keeps what the caller sets
// aside, and the line's plan completes its `waitingLine`.
Error OpenCallForWaitingLine(MacroContext& context, const CallSite& site);

// The same for a call of a known function over the numbers on the operand stack from `from` up,
// one for each parameter, where the frame of the new level has kept the function's parameters
// with numbers alone: each takes its number where it stands. False, with nothing opened, where
// the call must take the usual road.
bool OpenWaitingCallOverNumbers(MacroContext& context, LabelId function, const OperandStack& stack,
                                int from);

// Closes the innermost level and deletes its variables. Does not move the read position. The
// record stays readable (CallStack::Closed) with what the call returned and the line that waits
// for it, which the main loop takes up.
CallRecord& CloseCall(MacroContext& context);

// The same for a call whose caller does not go on where it waited: a line that waited for it is
// dropped, and the profiler books it as ended.
CallRecord& AbandonCall(MacroContext& context);

// Drops the line that waited for this closed call without taking it up: the profiler books it
// as ended, and the operands that its code had found leave the stack.
void DropWaitingLine(MacroContext& context, CallRecord& closed);

// Hands what the function returned to the statement that called it.
Error TakeReturnedValue(MacroContext& context, ReturnedValue& returned, Value& result);

// Puts back what the line that waited for this closed call had set aside, so that the line goes
// on as if the call had run inside it: where the caller reads, its loops, what it skips and the
// line and statement that it shows.
void PutBackWaitingLine(MacroContext& context, const CallRecord& closed);

// A main loop that ends before the calls that its lines wait for have returned (the run stops, or
// the macro ends inside one) gives the evaluator back the flags and parameter slots that the
// outermost of them had set aside, as the end of a call inside an expression does, and the operand
// stack falls back to where it stood below their operands. The levels stay open.
void GiveBackWhatWaitingLinesSetAside(MacroContext& context, int lowestLevel);

// A function that runs out of its text returns 0: if a line waits for a call above `lowestLevel`,
// closes the levels down to the innermost such call, whose line the main loop then takes up, and
// answers true.
bool ReturnToWaitingLine(MacroContext& context, int lowestLevel);

// Deletes the variables of every level from this one up.
void ClearFrameTables(MacroContext& context, int firstLevel);

// At the end of a macro: deletes its variables, unless a caller or a macro thread shares them.
void DeleteMacroVariables(MacroContext& context);

// What a Function line does: binds the unbound arguments of the call to the parameters that
// `formals` names, and keeps the list with the function for the calls to come. The caller may be
// another macro, if the function had to be loaded. Nothing without such a call.
Error BindAtFunctionLine(MacroContext& context, LabelId function, std::string_view formals);

// The arguments of the call that waits for the next Function line to run in this macro: its own
// newest call, or its caller's if it was started to find the function. Null if none waits.
const UnboundArguments* UnboundCall(const MacroContext& context);

// What Return does in a GoSub or a call, after SetReturnValue: closes the level, and goes on where
// the caller does.
Error ReturnFromCall(MacroContext& context);

// Where the value of a Return goes: the record of the call it closes. At the top level of a
// macro that was started to find its caller's function, that call's; else the top level's own.
ReturnedValue& ReturnSlot(MacroContext& context);

// What Return does before it leaves: saves the value from the variables that are about to go, in
// the record of the call that it closes.
Error SetReturnValue(MacroContext& context, const Value& value);

// Both, as Return with this value runs in a GoSub or a call. An error in leaving is reported.
Error ReturnWithValue(MacroContext& context, const Value& value);

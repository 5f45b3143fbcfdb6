// The commands that decide which line is read next. Most of their errors end their own statement
// only: the statements chained behind it still run.

#include <functional>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/operators.h"
#include "interp/parse/scopes.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/loops.h"
#include "interp/run/main_loop.h"
#include "interp/values/language_tables.h"

namespace {

using Skip = SkipState::Kind;

Error SkipIf(Invocation& invocation, bool condition, Skip kind) {
    if (condition) invocation.context.skipState = {.kind = kind};
    return Error::None;
}

// Labels and calls.

bool IsSearchFor(const SkipState& skip, LabelId label) {
    return skip.kind == Skip::LabelSearch && skip.label == label;
}

// The main loop must know of an error in a line that it passes over, so as not to cut that way
// short.
Error EndsStatementUnlessSkipping(MacroContext& context, Error error) {
    return context.skipState.Active() ? error : EndsStatementOnly(context, error);
}

// A label learns its position when the run first passes it, and keeps it.
Error PlaceLabel(MacroContext& context, LabelId id, Cursor position) {
    Cursor& known = (*context.labels)[id].position;
    if (known && known != position) return Error::LabelRedefined;
    known = position;
    context.labels->NoteChange();
    if (IsSearchFor(context.skipState, id)) context.skipState = {};
    return Error::None;
}

// Label name
Error Label(Invocation& invocation) {
    MacroContext& context = invocation.context;
    const LabelId id = invocation[0].label;
    if ((*context.labels)[id].isFunction) return Error::None;
    return EndsStatementUnlessSkipping(context, PlaceLabel(context, id, context.readPos));
}

// A call of the name would reach the operator or the built-in, never the function.
bool IsReservedName(std::string_view name) {
    return ScanWordOperator(name) != Op::None || FindKeyword(name) != Command::None;
}

// Function name [(parameter, &reference, ...)]
Error Function(Invocation& invocation) {
    MacroContext& context = invocation.context;
    const LabelId id = invocation[0].label;
    auto& label = (*context.labels)[id];
    const bool isNew = !label.position;
    if (!label.isFunction && (!isNew || IsSearchFor(context.skipState, id))) return Error::None;

    label.isFunction = true;
    context.labels->NoteChange();
    if (const Error error = PlaceLabel(context, id, context.place.lineStart); Failed(error)) {
        return EndsStatementUnlessSkipping(context, error);
    }
    if (isNew && IsReservedName(context.labels->Name(id)))
        PassError(context, Error::ReservedFunctionName);
    return context.skipState.Active() ? Error::None
                                      : BindAtFunctionLine(context, id, invocation.Raw(1));
}

bool NamesCallersLabel(const Invocation& invocation) {
    return invocation.context.labels->Name(invocation[0].label).starts_with('@');
}

// The lines behind `@label` lie in a calling macro's text, and work on this macro's variables.
Error RunCallersLines(Invocation& invocation) {
    MacroContext& context = invocation.context;
    if (context.flags.Has(ContextFlag::ThreadCopy)) return Error::NotSupported;
    std::string_view label = context.labels->Name(invocation[0].label);
    const MacroContext* owner = ContextOfName(&context, label);
    if (!owner) return Error::AtSignOutsideCall;
    if (label.empty()) return Error::BadSymbolName;
    RequestMacroStart(
        {.how = MacroStart::CallCommon, .label = std::string(label), .text = owner->text});
    if (invocation.command == Command::GoTo) context.readPos = context.text->End();
    return Error::None;
}

// GoTo label
Error GoTo(Invocation& invocation) {
    if (NamesCallersLabel(invocation)) return RunCallersLines(invocation);
    JumpToLabel(invocation.context, invocation[0].label);
    return Error::None;
}

// GoSub label
Error GoSub(Invocation& invocation) {
    if (NamesCallersLabel(invocation)) return RunCallersLines(invocation);
    MacroContext& context = invocation.context;
    if (const Error error = OpenLevel(context, invocation[0].label); Failed(error)) {
        return EndsStatementOnly(context, error);
    }
    JumpToLabel(context, invocation[0].label);
    context.skipState.forGoSub = IsSearchFor(context.skipState, invocation[0].label);
    return Error::None;
}

Error LeaveMacro(Invocation& invocation) {
    const MacroContext& context = invocation.context;
    if (invocation.command == Command::Return && !context.caller) return Error::ReturnWithoutGoSub;
    if (context.loopLevel > 0) return Error::LoopWithoutEndLoop;
    if (context.skipState.Active()) return Error::UnexpectedEnd;
    EndMacro(context);
    return Error::None;
}

// Return [value]
// End
Error Return(Invocation& invocation) {
    if (invocation.context.CallDepth() > 0)
        return ReturnWithValue(invocation.context, invocation.Given(0));
    RETURN_IF_FAILED(SetReturnValue(invocation.context, invocation.Given(0)));
    return EndsStatementOnly(invocation.context, LeaveMacro(invocation));
}

// Loops.

bool IsSwitchedOff(const Invocation& invocation) {
    return invocation.Has(0) && !invocation.Bool(0);
}

// Loop [count]
Error Loop(Invocation& invocation) {
    MacroContext& context = invocation.context;
    const int64_t count = invocation.Int64(0);
    const bool hasPasses = count > 0 || !invocation.Has(0);
    if (context.loopLevel == kMaxLoopLevels) {
        PassError(context, Error::TooManyLoops);
    } else if (hasPasses) {
        context.loops[context.loopLevel++] = {count, 0, context.readPos};
    }
    return SkipIf(invocation, !hasPasses, Skip::LeftLoop);
}

// EndLoop
Error EndLoop(Invocation& invocation) { return EndLoopPass(invocation.context); }

// BreakLoop [condition]
// Continue [condition]
Error LeavePass(Invocation& invocation) {
    if (IsSwitchedOff(invocation)) return Error::None;
    return LeaveLoopPass(invocation.context, invocation.command == Command::Continue);
}

// Conditions.

// If condition
Error If(Invocation& invocation) {
    return SkipIf(invocation, !invocation.Bool(0), Skip::UntakenBranch);
}

// ElseIf condition, Else: when one of these is executed, the branch before it has been.
Error EndBranch(Invocation& invocation) { return SkipIf(invocation, true, Skip::TakenBranch); }

// EndIf
Error EndIf(Invocation&) { return Error::None; }

// DoIf condition
Error DoIf(Invocation& invocation) {
    return SkipIf(invocation, !invocation.Bool(0), Skip::NextLine);
}

// IfEqual a, b and its kin. Each names the outcome that skips, so a NaN lets the last two pass.
template <typename Skips>
Error CompareAndSkip(Invocation& invocation) {
    return SkipIf(invocation, Skips()(invocation.Number(0), invocation.Number(1)), Skip::NextLine);
}

// The run.

// Stop
Error Stop(Invocation& invocation) {
    if (invocation.context.run->stopDisabled ||
        invocation.context.flags.Has(ContextFlag::ThreadCopy))
        return Error::None;
    invocation.context.run->flags.Set(Run::Pause);
    ShowRunningMacro();
    return Error::None;
}

// Break [condition]
Error Break(Invocation& invocation) {
    if (IsSwitchedOff(invocation)) return Error::None;
    if (invocation.Has(0) && !invocation.context.flags.Has(ContextFlag::ThreadCopy)) {
        PauseAtEnd(invocation.context);
    } else {
        invocation.context.run->Stop();
    }
    return Error::None;
}

// Terminate
Error Terminate(Invocation&) {
    PostQuitMessage(0);
    return Error::None;
}

// Assert condition [, text]
Error Assert(Invocation& invocation) {
    return invocation.Bool(0) ? Error::None : Error::AssertionFailed;
}

using enum Attribute;

constexpr Builtin kControlFlowBuiltins[] = {
    {Command::Label, Label, OwnWriters | OverLabel},
    {Command::Function, Function, OwnWriters | OverLabel},
    {Command::GoTo, GoTo, OwnWriters | OverLabel},
    {Command::GoSub, GoSub, OwnWriters | OverLabel},
    {Command::Return, Return, OwnWriters | OverNumbers},
    {Command::End, Return, OwnWriters | OverNumbers},
    {Command::Loop, Loop, OwnWriters | OverNumbers},
    {Command::EndLoop, EndLoop, OwnWriters | OverNumbers},
    {Command::BreakLoop, LeavePass, OwnWriters | OverNumbers},
    {Command::Continue, LeavePass, OwnWriters | OverNumbers},
    {Command::If, If, OwnWriters | OverNumbers},
    {Command::ElseIf, EndBranch, OwnWriters},
    {Command::Else, EndBranch, OwnWriters | OverNumbers},
    {Command::EndIf, EndIf, OwnWriters | OverNumbers},
    {Command::DoIf, DoIf, OwnWriters | OverNumbers},
    {Command::IfEqual, CompareAndSkip<std::not_equal_to<>>, OwnWriters | OverNumbers},
    {Command::IfNotEqual, CompareAndSkip<std::equal_to<>>, OwnWriters | OverNumbers},
    {Command::IfAbove, CompareAndSkip<std::less_equal<>>, OwnWriters | OverNumbers},
    {Command::IfNotAbove, CompareAndSkip<std::greater<>>, OwnWriters | OverNumbers},
    {Command::Stop, Stop},
    {Command::Break, Break},
    {Command::Terminate, Terminate},
    {Command::Assert, Assert, OverNumbers},
};

}  // namespace

void RegisterControlFlowBuiltins() { RegisterBuiltins(kControlFlowBuiltins); }

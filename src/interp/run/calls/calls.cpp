#include "interp/run/calls/calls.h"

#include <memory_resource>

#include "base/scoped.h"
#include "interp/cache/line_cache.h"
#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/scopes.h"
#include "interp/run/calls/formals.h"
#include "interp/run/calls/frames.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/main_loop.h"
#include "interp/run/source/line_reader.h"
#include "interp/values/handles.h"
#include "interp/values/objects.h"

namespace {

void DropReturnValue(ReturnedValue& returned) {
    if (std::exchange(returned.ownsObject, false)) ReleaseObject(returned.value.re);
    if (returned.block) returned.block = {};
    returned.value = Value::FromReal(0);
    returned.argumentError = Error::None;
}

// Hands what the function left to the statement that called it.
Error TakeReturnValue(Evaluator& eval, Value& result) {
    ReturnedValue& returned = eval.returned;
    RETURN_IF_FAILED(std::exchange(returned.argumentError, Error::None));
    result = std::exchange(returned.value, Value::FromReal(0));
    if (std::exchange(returned.ownsObject, false)) {
        NoteReturnedObject(result.re);
        eval.statement->AdoptObject(result.re);
    }
    if (returned.block) result.block = eval.pool.Adopt(std::move(returned.block));
    if (result.kind != ValueKind::Text) return Error::None;

    const char* text = eval.KeepText(returned.text);
    result = Value::FromText(text ? text : "");
    return text ? Error::None : Error::OutOfMemory;
}

// A formal parameter and what it is to become: a copy of `value`, or a name for `target`.
struct Binding {
    std::string_view name;
    Value value;
    VarRef target;
};

using Bindings = std::pmr::vector<Binding>;

Error EvalReferenceArgument(MacroContext& caller, Cursor& actual, VarRef& target) {
    if (!IsNameStart(*actual)) return Error::ReferenceNeedsVariable;
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(caller, actual, {VarKind::Declared, true}, reference));
    target = reference.var;
    const bool isWholeArgument = *actual == ',' || *actual == ')';
    return reference.kind == RefKind::Variable && isWholeArgument ? Error::None
                                                                  : Error::ReferenceNeedsVariable;
}

// A plain vector is always passed by reference. Whatever else belongs to a variable is copied at
// once if more arguments follow, since they could change it.
Error EvalValueArgument(MacroContext& caller, Cursor& actual, Binding& binding) {
    Value& value = binding.value;
    RETURN_IF_FAILED(EvalExpr(caller, actual, Place::UserArgument, value));
    if (value.kind == ValueKind::Undefined) return Error::WrongParameterType;
    if (value.kind == ValueKind::Variable && !value.Text()) binding.target = value.var;
    if (binding.target || *actual == ')') return Error::None;

    if (value.kind != ValueKind::Variable) return caller.eval->pool.MakeWritable(value);
    value = Value::FromText(caller.eval->KeepText(value.Text()));
    return value.text ? Error::None : Error::OutOfMemory;
}

// The formals that have no argument get none.
Error EvalArguments(MacroContext& caller, Cursor actual, const FormalList& formals,
                    Bindings& bindings) {
    SkipBlanks(actual);
    for (const FormalList::Formal& formal : formals.formals) {
        Binding binding{formal.name};
        if (*actual != ',' && *actual != ')') {
            RETURN_IF_FAILED(formal.byReference
                                 ? EvalReferenceArgument(caller, actual, binding.target)
                                 : EvalValueArgument(caller, actual, binding));
        }
        bindings.push_back(binding);
        Accept(actual, ',');
    }
    return Error::None;
}

// The arguments see the caller's variables, and may call functions themselves, so the new level
// steps aside meanwhile.
Error EvalArgumentsInCaller(MacroContext& caller, const WaitingArguments& arguments,
                            const FormalList& formals, Bindings& bindings) {
    std::optional<ScopedValue<MacroContext*>> current;
    if (g_MacroContext && g_MacroContext->caller == &caller)
        current.emplace(g_MacroContext, &caller);

    CallRecord level = std::move(caller.calls.back());
    caller.calls.pop_back();
    const ScopedValue line(caller.eval->cachedLine, arguments.line);
    const Cursor actuals = arguments.line ? arguments.text : arguments.copy.c_str();
    const Error error = EvalArguments(caller, actuals, formals, bindings);
    caller.calls.push_back(std::move(level));
    return error;
}

// The macro whose newest call waits for the Function line that this one runs, or null.
template <typename Context>
Context* OwnerOfWaitingCall(Context& context) {
    if (context.calls.back().waiting) return &context;
    Context* caller = context.findsCallersFunction ? context.caller : nullptr;
    return caller && caller->calls.back().waiting ? caller : nullptr;
}

Error Bind(MacroContext& context, Binding& binding) {
    const bool hasValue = !binding.target && binding.value.kind != ValueKind::Empty;
    const VarKind kind = hasValue ? KindToHold(binding.value) : VarKind::Declared;
    Reference local{.kind = RefKind::Variable};
    RETURN_IF_FAILED(DeclareLocalVar(context, binding.name, kind, local.var));
    if (hasValue) return Assign(context, local, binding.value);

    if (binding.target) {
        RETURN_IF_FAILED(local.var.ChangeVarKind(VarKind::Reference));
        local.var.Entry()->bits = std::bit_cast<uint64_t>(binding.target);
    }
    return Error::None;
}

// The usual few parameters need no heap.
class ArgumentList {
public:
    ArgumentList() { bindings.reserve(kUsualCount); }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    void AddThis(double object) {
        if (object != 0) bindings.push_back({"this", Value::FromReal(object)});
    }

    Error BindAll(MacroContext& context) {
        for (Binding& binding : bindings) RETURN_IF_FAILED(Bind(context, binding));
        return Error::None;
    }

    static constexpr size_t kUsualCount = 8;
    alignas(Binding) std::byte room[kUsualCount * sizeof(Binding)];
    std::pmr::monotonic_buffer_resource memory{room, sizeof room};
    Bindings bindings{&memory};
};

// The parameters of a function of this macro whose Function line has bound a call before. The
// label keeps them as long as the macro's labels last.
const FormalList* KnownFormals(const MacroContext& context, LabelId function) {
    const Label& label = (*context.labels)[function];
    return label.isFunction && label.position ? label.formals.get() : nullptr;
}

// The parameters of a known function that takes this many numbers by value; otherwise null.
const FormalList* TakesRealArguments(const MacroContext& context, LabelId function, size_t count) {
    const FormalList* formals = KnownFormals(context, function);
    if (!formals) return nullptr;
    const auto& parameters = formals->formals;
    for (size_t k = 0; k < std::min(count, parameters.size()); ++k) {
        if (parameters[k].byReference) return nullptr;
    }
    return formals;
}

// The debugger and the profiler see the Function line run at every call.
bool MayPassFunctionLine(const FormalList& formals) {
    return formals.bodyStart && !g_Run.profilerOn && !DebuggerWantsLine();
}

// Goes to the body of a function whose call is open. A fault in binding its arguments is left for
// the Function line to report, as if it had bound them itself.
void GoToKnownBody(MacroContext& context, LabelId function, const FormalList& formals,
                   Error bindError) {
    JumpToLabel(context, function);
    if (Failed(bindError)) {
        context.calls.back().bindError = bindError;
    } else if (MayPassFunctionLine(formals)) {
        context.readPos = formals.bodyStart;
    }
}

// What the Function line would do with the call, done at once: the arguments are evaluated in the
// caller's frame, and bound in the new one. An error in the arguments is the calling statement's,
// and opens no call.
Error EnterWithArgumentText(MacroContext& context, const Keyword& function,
                            std::string_view arguments, const FormalList& formals) {
    Error bindError;
    {
        StatementScope scope(context);
        ArgumentList list;
        list.AddThis(function.object);
        RETURN_IF_FAILED(EvalArguments(context, arguments.data(), formals, list.bindings));
        context.calls.emplace_back(context.readPos, function.function, context.loopLevel);
        FreeKeptFrame(context, context.CallDepth());
        bindError = list.BindAll(context);
        if (!Failed(bindError)) bindError = scope.Flush();
    }
    if (!Failed(bindError)) bindError = KeepRoomForVariables(context);
    GoToKnownBody(context, function.function, formals, bindError);
    return Error::None;
}

const VarTable* FrameOf(const MacroContext& context, int level) {
    return level < std::ssize(context.frameTables) ? context.frameTables[level].get() : nullptr;
}

// Binds numbers to the parameters of a call that has just been opened, in a frame that keeps
// none of them. A frame that was empty then holds them alone.
Error BindNumbers(MacroContext& context, const FormalList& formals,
                  std::span<const double> arguments) {
    const VarTable* frame = FrameOf(context, context.CallDepth());
    const bool wasEmpty = !frame || frame->Count() == 0;
    ArgumentList list;
    for (size_t k = 0; k < formals.formals.size(); ++k) {
        const bool isGiven = k < arguments.size();
        list.bindings.push_back(
            {formals.formals[k].name, isGiven ? Value::FromReal(arguments[k]) : Value()});
    }
    RETURN_IF_FAILED(list.BindAll(context));
    CallRecord& call = context.calls.back();
    if (wasEmpty && call.frame && call.frame->Count() == formals.formals.size()) {
        call.parametersAlone = call.frame->Names().Changes();
    }
    return Error::None;
}

// What EnterWithArgumentText does, for arguments that are numbers already, which need none of the
// statement's care.
void EnterWithNumbers(MacroContext& context, LabelId function, const FormalList& formals,
                      std::span<const double> arguments) {
    CallRecord& call = context.calls.emplace_back(context.readPos, function, context.loopLevel);
    Error bindError = Error::None;
    if (RebindKeptParameters(context, function, formals, arguments)) {
        call.parametersAlone = call.frame->Names().Changes();
    } else {
        FreeKeptFrame(context, context.CallDepth());
        if (!formals.formals.empty()) bindError = BindNumbers(context, formals, arguments);
    }
    GoToKnownBody(context, function, formals, bindError);
}

// The call waits for its Function line, which is not known yet or must see the arguments as
// text.
Error EnterWaitingFunction(MacroContext& context, const Keyword& function,
                           std::string_view arguments, bool valueAwaited) {
    RETURN_IF_FAILED(PushCall(context, function.function));
    auto& waiting = context.calls.back().waiting = std::make_shared<WaitingArguments>();
    CachedLine* line = context.eval->cachedLine;
    waiting->thisObject = function.object;
    waiting->valueAwaited = valueAwaited;
    waiting->lineStart = context.lineStart;
    waiting->lineOffset = context.lineOffset;
    waiting->statementOffset = context.statementOffset;
    waiting->text = arguments.data();
    waiting->line = line && line->Holds(waiting->text) ? line : nullptr;
    if (!waiting->line) waiting->copy.assign(arguments) += ')';
    JumpToLabel(context, function.function);
    return Error::None;
}

Error EnterUserFunction(MacroContext& context, const Keyword& function, std::string_view arguments,
                        bool valueAwaited) {
    const FormalList* formals = KnownFormals(context, function.function);
    if (!formals) return EnterWaitingFunction(context, function, arguments, valueAwaited);
    if (context.CallDepth() + 1 >= g_CallStackSize) return Error::TooManyGoSubs;
    return EnterWithArgumentText(context, function, arguments, *formals);
}

// What a call inside an expression sets aside while the function runs.
class CallInExpression {
public:
    explicit CallInExpression(MacroContext& context)
        : eval_(*context.eval),
          skipState_(context.skipState, {}),
          flags_(eval_.flags, eval_.flags.Without(Interp::Quiet) | Interp::FunctionInExpression) {
        DropReturnValue(eval_.returned);
    }

    // Runs the function that has been entered to its Return and takes its value.
    Error Finish(MacroContext& context, Value& result, bool& retry) {
        const CallOutcome outcome = RunCalledFunction(context);
        retry = outcome == CallOutcome::LibraryBound;
        if (outcome == CallOutcome::Stopped) return Error::Stopped;
        if (outcome == CallOutcome::Undefined) return Error::UndefinedFunction;
        return TakeReturnValue(eval_, result);
    }

private:
    Evaluator& eval_;
    ScopedValue<SkipState> skipState_;
    ScopedValue<Flags<Interp>> flags_;
};

// A call that binds by position later needs to know where the body begins: behind the line, if
// nothing else stands on it.
void KeepFormals(MacroContext& context, LabelId function, std::string_view text,
                 std::shared_ptr<FormalList> formals) {
    Label& label = (*context.labels)[function];
    if (label.formals || label.position != context.lineStart) return;
    const Cursor behindList = text.starts_with('(') ? MatchBracket(text.data()) + 1 : text.data();
    const bool standsAlone = AfterBlanks(behindList) == text.end() && *text.end() == '\0';
    if (standsAlone) formals->bodyStart = context.readPos;
    label.formals = std::move(formals);
}

// Closes the innermost level and deletes its variables. A line that waited for it gets back what
// it had set aside, and stops waiting: it is kept in `resume` to be taken up, if that is given.
LeftCall CloseLevel(MacroContext& context, std::optional<SuspendedLine>* resume) {
    const CallRecord& call = context.calls.back();
    const LeftCall left{call.returnPosition, call.loopLevel};
    const int level = context.CallDepth();
    if (call.frame && !HandOverSharedFrame(context, level) &&
        !KeepParameters(context, call, level, KnownFormals(context, call.label))) {
        EmptyFrame(*context.frameTables[level], context.eval->returned);
    }
    const bool resumesLine = call.resumesLine;
    context.calls.pop_back();
    if (resumesLine) {
        const SuspendedLine& waiting = context.suspendedLines.back();
        context.eval->flags = waiting.flags;
        if (resume) {
            SuspendedLine& line = resume->emplace(waiting);
            line.returnPosition = left.returnPosition;
            line.loopLevel = left.loopLevel;
        }
        context.suspendedLines.pop_back();
    }
    return left;
}

// The arguments of a call that has waited for this Function line have failed: the call is left
// unmade, and the error goes where it would have gone had they been evaluated at the call.
Error GiveCallerItsError(MacroContext& context, const WaitingArguments& arguments, Error error) {
    RETURN_IF_FAILED(ReturnFromCall(context));
    if (arguments.valueAwaited) {
        context.eval->returned.argumentError = error;
        return Error::None;
    }
    SourceLine line;
    (void)ReadSourceLineAt(arguments.lineStart, line);  // It has been read before.
    context.lineStart = arguments.lineStart;
    context.lineOffset = arguments.lineOffset;
    context.statementOffset = arguments.statementOffset;
    context.eval->error.Forget();
    ReportMacroError(error, line.text);
    return Error::None;
}

}  // namespace

Error PushCall(MacroContext& context, LabelId label) {
    if (context.CallDepth() + 1 >= g_CallStackSize) return Error::TooManyGoSubs;
    context.calls.emplace_back(context.readPos, label, context.loopLevel);
    FreeKeptFrame(context, context.CallDepth());
    return Error::None;
}

LeftCall PopCall(MacroContext& context) { return CloseLevel(context, nullptr); }

Error StartUserFunction(MacroContext& context, const Keyword& function, std::string_view arguments,
                        bool endsLine) {
    // The statements behind it on its line run before its Function line does.
    if (!endsLine) return EnterWaitingFunction(context, function, arguments, false);
    return EnterUserFunction(context, function, arguments, false);
}

Error CallUserFunctionInExpr(MacroContext& context, const Keyword& function,
                             std::string_view arguments, Value& result, bool& retry) {
    CallInExpression call(context);
    RETURN_IF_FAILED(EnterUserFunction(context, function, arguments, true));
    return call.Finish(context, result, retry);
}

bool CallWithRealArguments(MacroContext& context, LabelId function,
                           std::span<const double> arguments, Value& result, Error& error) {
    const FormalList* formals = TakesRealArguments(context, function, arguments.size());
    if (!formals) return false;
    CallInExpression call(context);
    if (context.CallDepth() + 1 >= g_CallStackSize) {
        error = Error::TooManyGoSubs;
        return true;
    }
    EnterWithNumbers(context, function, *formals, arguments);
    bool retry = false;
    error = call.Finish(context, result, retry);
    return true;
}

bool LinesMayWaitForCalls() { return !g_Run.profilerOn && !DebuggerWantsLine(); }

bool EnterForWaitingLine(MacroContext& context, LabelId function, std::span<const double> arguments,
                         Error& error) {
    const FormalList* formals = TakesRealArguments(context, function, arguments.size());
    if (!formals) return false;
    if (context.CallDepth() + 1 >= g_CallStackSize) {
        error = Error::TooManyGoSubs;
        return true;
    }

    // What a call inside an expression sets aside while the function runs; see CallInExpression.
    Evaluator& eval = *context.eval;
    SuspendedLine& waiting = context.suspendedLines.emplace_back();
    waiting.flags =
        std::exchange(eval.flags, eval.flags.Without(Interp::Quiet) | Interp::FunctionInExpression);
    if (context.skipState.Active()) waiting.skipState = std::exchange(context.skipState, {});
    DropReturnValue(eval.returned);

    EnterWithNumbers(context, function, *formals, arguments);
    context.calls.back().resumesLine = true;
    return true;
}

Error TakeReturnedValue(MacroContext& context, Value& result) {
    return TakeReturnValue(*context.eval, result);
}

Error BindFunctionArgs(MacroContext& context, LabelId function, std::string_view text) {
    CallRecord& call = context.calls.back();
    if (Failed(call.bindError) && call.label == function) {
        return std::exchange(call.bindError, Error::None);
    }
    MacroContext* caller = OwnerOfWaitingCall(context);
    if (!caller) return Error::None;
    const std::shared_ptr<WaitingArguments> arguments = std::move(caller->calls.back().waiting);

    auto formals = std::make_shared<FormalList>();
    const Error listError = ReadFormalList(text, *formals);
    ArgumentList list;
    list.AddThis(arguments->thisObject);
    if (!formals->formals.empty()) {
        const Error error = EvalArgumentsInCaller(*caller, *arguments, *formals, list.bindings);
        if (Failed(error)) {
            return caller == &context ? GiveCallerItsError(context, *arguments, error) : error;
        }
    }
    RETURN_IF_FAILED(listError);
    RETURN_IF_FAILED(list.BindAll(context));
    KeepFormals(context, function, text, std::move(formals));
    return Error::None;
}

Error ReturnFromCall(MacroContext& context) {
    // Chained behind a call, this leaves it before it has begun. A search for it that went on and
    // failed would close the level a second time.
    if (context.calls.back().waiting || context.skipState.forGoSub) context.skipState = {};
    const LeftCall call = CloseLevel(context, &context.lineToResume);
    if (call.loopLevel != context.loopLevel) return Error::LoopWithoutEndLoop;
    context.readPos = call.returnPosition;
    CheckStepTarget(StepMode::OutOfCall, context);
    return Error::None;
}

void PutBackWaitingLine(MacroContext& context, const SuspendedLine& waiting) {
    context.readPos = waiting.returnPosition;
    context.loopLevel = waiting.loopLevel;
    if (waiting.skipState.Active() || context.skipState.Active())
        context.skipState = waiting.skipState;
    context.lineStart = waiting.lineStart;
    context.lineOffset = waiting.lineOffset;
    context.statementOffset = waiting.statementOffset;
    context.eval->parameterSlots = waiting.parameterSlots;
}

void GiveBackWhatWaitingLinesSetAside(MacroContext& context, int lowestLevel) {
    int waiting = 0;
    for (int level = 1; level <= context.CallDepth(); ++level) {
        if (!context.calls[level].resumesLine) continue;
        if (level > lowestLevel) {
            context.eval->flags = context.suspendedLines[waiting].flags;
            context.eval->parameterSlots = context.suspendedLines[waiting].parameterSlots;
            return;
        }
        ++waiting;
    }
}

bool ReturnToWaitingLine(MacroContext& context, int lowestLevel) {
    int level = context.CallDepth();
    while (level > lowestLevel && !context.calls[level].resumesLine) --level;
    if (level <= lowestLevel) return false;
    while (context.CallDepth() > level) PopCall(context);
    CloseLevel(context, &context.lineToResume);
    return true;
}

const WaitingArguments* WaitingCall(const MacroContext& context) {
    const MacroContext* owner = OwnerOfWaitingCall(context);
    return owner ? owner->calls.back().waiting.get() : nullptr;
}

Error ReturnWithValue(MacroContext& context, const Value& value) {
    RETURN_IF_FAILED(SetReturnValue(context, value));
    const Error error = ReturnFromCall(context);
    return Failed(error) ? ReportAtOnce(error) : error;
}

Error SetReturnValue(MacroContext& context, const Value& value) {
    ReturnedValue& returned = context.eval->returned;
    DropReturnValue(returned);

    if (const VectorBlock* block = value.Vector()) {
        if (Failed(VectCopy(returned.block.Holder(), *block))) return Error::CannotCreateVector;
        VectorBlock* copy = returned.block.Get();
        returned.value = value.IsArray() ? Value::FromArray(copy) : Value::FromBlock(copy);
    } else if (const char* text = value.Text()) {
        returned.text = text;
        returned.value = Value::FromText("");
    } else if (value.kind != ValueKind::Empty) {
        returned.value = value;
        returned.ownsObject = IsHandle(value.re) && context.eval->statement->DisownObject(value.re);
    }
    return Error::None;
}

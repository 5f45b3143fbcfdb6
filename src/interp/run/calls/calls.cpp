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

// A formal parameter and what it is to become: a copy of `value`, or a name for `target`.
struct Binding {
    std::string_view name;
    Value value;
    VarRef target;
};

using Bindings = std::pmr::vector<Binding>;

// The usual few parameters need no heap.
class ArgumentList {
public:
    ArgumentList() { bindings.reserve(kUsualCount); }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    void AddThis(double object) {
        if (object != 0) bindings.push_back({kThisName, Value::FromReal(object)});
    }

    static constexpr size_t kUsualCount = 8;
    alignas(Binding) std::byte room[kUsualCount * sizeof(Binding)];
    std::pmr::monotonic_buffer_resource memory{room, sizeof room};
    Bindings bindings{&memory};
};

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
Error PassValue(MacroContext& caller, bool isLast, Binding& binding) {
    Value& value = binding.value;
    if (value.kind == ValueKind::Undefined) return Error::WrongParameterType;
    if (value.kind == ValueKind::Variable && !value.Text()) binding.target = value.var;
    if (binding.target || isLast) return Error::None;

    if (value.kind != ValueKind::Variable) return caller.eval->pool.MakeWritable(value);
    value = Value::FromText(caller.eval->KeepText(value.Text()));
    return value.text ? Error::None : Error::OutOfMemory;
}

Error EvalValueArgument(MacroContext& caller, Cursor& actual, Binding& binding) {
    RETURN_IF_FAILED(EvalExpr(caller, actual, Place::UserArgument, binding.value));
    return PassValue(caller, *actual == ')', binding);
}

// The formals from `first` on take the arguments of the text in turn; those that have no argument
// get none.
Error EvalArguments(MacroContext& caller, Cursor actual, const FormalList& formals, size_t first,
                    Bindings& bindings) {
    SkipBlanks(actual);
    for (size_t k = first; k < formals.formals.size(); ++k) {
        const FormalList::Formal& formal = formals.formals[k];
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

// The values that trees have found, for the parameters that they fill, as if the text had given
// them; then the text behind them, if any, and else none for the others.
Error TakeValues(MacroContext& caller, const CallSite& site, const FormalList& formals,
                 Bindings& bindings) {
    const size_t count = site.values.size();
    for (size_t k = 0; k < formals.formals.size(); ++k) {
        if (k >= count && site.textBehindValues) {
            return EvalArguments(caller, site.textBehindValues, formals, k, bindings);
        }
        Binding& binding = bindings.emplace_back(formals.formals[k].name);
        if (k >= count) continue;
        binding.value = site.values[k];
        const bool isLast = k + 1 == count && !site.textBehindValues;
        if (!binding.value.IsPlainReal()) RETURN_IF_FAILED(PassValue(caller, isLast, binding));
    }
    return Error::None;
}

// The arguments see the caller's variables, and may call functions themselves, so the new level
// steps aside meanwhile.
Error EvalArgumentsInCaller(MacroContext& caller, const UnboundArguments& arguments,
                            const FormalList& formals, Bindings& bindings) {
    std::optional<ScopedValue<MacroContext*>> current;
    if (g_Run.currentMacro && g_Run.currentMacro->caller == &caller)
        current.emplace(g_Run.currentMacro, &caller);

    CallRecord level = caller.calls.TakeOut();
    const ScopedValue line(caller.eval->cachedLine, arguments.line);
    const Cursor actuals = arguments.line ? arguments.text : arguments.copy.c_str();
    const Error error = EvalArguments(caller, actuals, formals, 0, bindings);
    caller.calls.PutBack(std::move(level));
    return error;
}

// The macro whose newest call waits for the Function line that this one runs, or null.
template <typename Context>
Context* OwnerOfUnboundCall(Context& context) {
    if (context.calls.back().unbound) return &context;
    Context* caller = context.findsCallersFunction ? context.caller : nullptr;
    return caller && caller->calls.back().unbound ? caller : nullptr;
}

Error BindOne(MacroContext& context, Binding& binding) {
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

// Whether the binding may give a kept parameter its value where it stands: a number, none or a
// text.
bool MayRebind(const Binding& binding) {
    const Value& value = binding.value;
    return !binding.target && (value.kind == ValueKind::Empty || IsPlainNumber(value) ||
                               KindToHold(value) == VarKind::String);
}

// The values for the `count` parameters of the call that has just been opened, where its frame
// has kept them and each fits where it stands: each takes its value there, as binding afresh would
// give it. False, with nothing changed, if the frame keeps no parameters of this function or one
// does not fit. A method's first is `this`, which takes the handle of its object where a number
// stands.
template <typename ValueAt>
bool RebindKeptFrame(MacroContext& context, size_t count, bool hasThis, ValueAt valueAt) {
    CallRecord& call = context.calls.back();
    bool holdsTexts = false;
    VarTable* kept = KeptParameters(context, call.label, count, holdsTexts);
    if (!kept) return false;
    const auto entryOf = [](size_t k) { return static_cast<EntryNumber>(k + 1); };
    const auto isNumberOrNone = [](const Value& value) {
        return value.kind == ValueKind::Empty || IsPlainNumber(value);
    };
    if (hasThis && kept->EntryAt(entryOf(0))->kind != VarKind::Number) return false;
    for (size_t k = hasThis; k < count; ++k) {
        // Where numbers stay alone, numbers fit, and nothing else does.
        const bool fits = holdsTexts ? FitsKeptParameter(*kept, entryOf(k), valueAt(k))
                                     : isNumberOrNone(valueAt(k));
        if (!fits) return false;
    }
    TakeKeptParameters(context);
    call.frame = kept;
    call.parametersAlone = kept->Names().Changes();
    for (size_t k = 0; k < count; ++k) {
        const Value& value = valueAt(k);
        if (holdsTexts && !isNumberOrNone(value) && !(hasThis && k == 0)) {
            GiveKeptText(*kept, entryOf(k), value);
        } else {
            GiveKeptNumber(*kept, entryOf(k), value);
        }
    }
    return true;
}

// Gives the arguments of the call that has just been opened to its parameters; only a call over
// numbers and texts alone goes straight into a kept frame without it (OpenOverKeptNumbers).
// Numbers and texts for a frame that has kept this function's parameters take their places where
// they fit; otherwise each parameter is declared afresh, in order. A frame that was empty then
// holds them alone.
Error BindArguments(MacroContext& context, const FormalList& formals, Bindings& bindings) {
    CallRecord& call = context.calls.back();
    // ArgumentList::AddThis has put `this` before them.
    const bool hasThis = bindings.size() > formals.formals.size();
    const auto mayRebind = [&](const Binding& binding) {
        return (hasThis && &binding == &bindings.front()) || MayRebind(binding);
    };
    if (std::ranges::all_of(bindings, mayRebind) &&
        RebindKeptFrame(context, bindings.size(), hasThis,
                        [&](size_t k) -> const Value& { return bindings[k].value; })) {
        return Error::None;
    }
    FreeKeptFrame(context, context.CallDepth());
    const bool wasEmpty = IsFrameEmpty(context, context.CallDepth());
    for (Binding& binding : bindings) RETURN_IF_FAILED(BindOne(context, binding));
    if (wasEmpty && call.frame && call.frame->Count() == bindings.size()) {
        call.parametersAlone = call.frame->Names().Changes();
    }
    return Error::None;
}

// The parameters of a function of this macro whose Function line has bound a call before. The
// label keeps them as long as the macro's labels last.
const FormalList* KnownFormals(const MacroContext& context, LabelId function) {
    const Label& label = (*context.labels)[function];
    return label.isFunction && label.position ? label.formals.get() : nullptr;
}

// The debugger and the profiler see the Function line run at every call.
bool MayPassFunctionLine(const FormalList& formals) {
    return formals.bodyStart && !g_Run.profilerOn && !DebuggerWantsLine();
}

// The function whose lines the call runs: an inherited method's are not those of the name called.
LabelId BodyOf(const CallSite& site) { return site.body != kNoEntry ? site.body : site.function; }

// Goes to the body of a function whose call is open. A fault in binding its arguments is left for
// the Function line to report, as if it had bound them itself.
void GoToKnownBody(MacroContext& context, const CallSite& site, const FormalList& formals,
                   Error bindError) {
    const LabelId body = BodyOf(site);
    JumpToLabel(context, body);
    CallRecord& call = context.calls.back();
    if (body != call.label) call.body = body;
    if (Failed(bindError)) {
        call.bindError = bindError;
    } else if (MayPassFunctionLine(formals)) {
        context.readPos = formals.bodyStart;
    }
}

// The usual call of a function over numbers, or texts, needs no list of bindings: they go straight
// into the frame that kept the function's parameters, if it takes them. False, with no call open,
// if not. A text that the caller found cannot change before it is copied there: the frame is none
// that the caller sees.
bool OpenOverKeptNumbers(MacroContext& context, const CallSite& site, const FormalList& formals) {
    const auto isNumberOrText = [](const Value& value) {
        return IsPlainNumber(value) || value.kind == ValueKind::Text;
    };
    const bool overNumbers =
        site.byValues && !site.textBehindValues && std::ranges::all_of(site.values, isNumberOrText);
    if (!overNumbers) return false;
    context.calls.Open(context.readPos, site.function, context.loopLevel);
    const Value none;
    const Value object = Value::FromReal(site.thisObject);
    const bool hasThis = site.thisObject != 0;
    const size_t count = formals.formals.size() + hasThis;
    if (!RebindKeptFrame(context, count, hasThis, [&](size_t k) -> const Value& {
            if (hasThis && k-- == 0) return object;
            return k < site.values.size() ? site.values[k] : none;
        })) {
        context.calls.Close();
        return false;
    }
    GoToKnownBody(context, site, formals, Error::None);
    return true;
}

// What the Function line would do with the call, done at once: the arguments are evaluated in the
// caller's frame, and bound in the new one. An error in the arguments is the calling statement's,
// and opens no call. Arguments read from their text are a statement of their own, whose texts and
// arrays last until they are bound; values that trees have found need no such scope.
Error OpenBoundCall(MacroContext& context, const CallSite& site, const FormalList& formals) {
    if (OpenOverKeptNumbers(context, site, formals)) return Error::None;
    const bool allFound = site.byValues && !site.textBehindValues;
    std::optional<StatementScope> scope;
    if (!allFound) scope.emplace(context);
    ArgumentList list;
    list.AddThis(site.thisObject);
    RETURN_IF_FAILED(site.byValues
                         ? TakeValues(context, site, formals, list.bindings)
                         : EvalArguments(context, site.text.data(), formals, 0, list.bindings));
    context.calls.Open(context.readPos, site.function, context.loopLevel);
    Error bindError = BindArguments(context, formals, list.bindings);
    if (scope && !Failed(bindError)) bindError = EndStatement(context, *scope);
    GoToKnownBody(context, site, formals, bindError);
    return Error::None;
}

// The call waits for its Function line, which is not known yet or must see the arguments as
// text.
Error OpenUnboundCall(MacroContext& context, const CallSite& site) {
    RETURN_IF_FAILED(OpenLevel(context, site.function));
    auto& unbound = context.calls.back().unbound = std::make_shared<UnboundArguments>();
    CachedLine* line = context.eval->cachedLine;
    unbound->thisObject = site.thisObject;
    unbound->valueAwaited = site.valueAwaited;
    unbound->place = context.place;
    unbound->text = site.text.data();
    unbound->line = line && line->Holds(unbound->text) ? line : nullptr;
    if (!unbound->line) unbound->copy.assign(site.text) += ')';
    JumpToLabel(context, site.function);
    return Error::None;
}

// The caller's flags while a call that it waits for runs: the function may create variables.
Flags<Interp> FlagsDuringCall(Flags<Interp> callers) {
    return callers.Without(Interp::Quiet) | Interp::FunctionInExpression;
}

// A call that binds by position later needs to know where the body begins: behind the line, if
// nothing else stands on it.
void KeepFormals(MacroContext& context, LabelId function, std::string_view text,
                 std::shared_ptr<FormalList> formals) {
    Label& label = (*context.labels)[function];
    if (label.formals || label.position != context.place.lineStart) return;
    const Cursor behindList = text.starts_with('(') ? MatchBracket(text.data()) + 1 : text.data();
    const bool standsAlone = AfterBlanks(behindList) == text.end() && *text.end() == '\0';
    if (standsAlone) formals->bodyStart = context.readPos;
    label.formals = std::move(formals);
    context.labels->NoteChange();
}

// The arguments of a call that has waited for this Function line have failed: the call is left
// unmade, and the error goes where it would have gone had they been evaluated at the call.
Error GiveCallerItsError(MacroContext& context, const UnboundArguments& arguments, Error error) {
    RETURN_IF_FAILED(ReturnFromCall(context));
    if (arguments.valueAwaited) {
        context.calls.Closed()->returned.argumentError = error;
        return Error::None;
    }
    // The report shows the calling line, and the editor selects it.
    SourceLine line;
    (void)ReadSourceLineAt(arguments.place.lineStart, line);  // It has been read before.
    context.place = arguments.place;
    context.eval->error.Forget();
    context.eval->error.NoteStatement(line.text);
    return error;
}

}  // namespace

ReturnedValue& ReturnSlot(MacroContext& context) {
    if (context.CallDepth() == 0 && context.findsCallersFunction && context.caller) {
        return context.caller->calls.back().returned;
    }
    return context.calls.back().returned;
}

bool HasRoomForCall(const MacroContext& context) {
    return context.CallDepth() + 1 < g_CallStackSize;
}

Error OpenLevel(MacroContext& context, LabelId label) {
    if (!HasRoomForCall(context)) return Error::TooManyGoSubs;
    context.calls.Open(context.readPos, label, context.loopLevel);
    FreeKeptFrame(context, context.CallDepth());
    return Error::None;
}

std::optional<size_t> ParametersForValues(const MacroContext& context, LabelId function,
                                          size_t count) {
    const FormalList* formals = KnownFormals(context, function);
    if (!formals) return std::nullopt;
    const auto& parameters = formals->formals;
    for (size_t k = 0; k < std::min(count, parameters.size()); ++k) {
        if (parameters[k].byReference) return std::nullopt;
    }
    return parameters.size();
}

Error OpenCall(MacroContext& context, const CallSite& site) {
    const FormalList* formals = KnownFormals(context, BodyOf(site));
    if (!formals || site.waitsForFunctionLine) return OpenUnboundCall(context, site);
    if (!HasRoomForCall(context)) return Error::TooManyGoSubs;
    return OpenBoundCall(context, site, *formals);
}

Error CallForValue(MacroContext& context, const CallSite& site, Value& result) {
    const ScopedValue skipState(context.skipState, {});
    const ScopedValue flags(context.eval->flags, FlagsDuringCall(context.eval->flags));
    CallSite awaited = site;
    awaited.valueAwaited = true;
    RETURN_IF_FAILED(OpenCall(context, awaited));
    RETURN_IF_FAILED(RunCalledFunction(context));
    return TakeReturnedValue(context, context.calls.Closed()->returned, result);
}

Error OpenCallForWaitingLine(MacroContext& context, const CallSite& site) {
    if (!HasRoomForCall(context)) return Error::TooManyGoSubs;
    Flags<Interp>& flags = context.eval->flags;
    const Flags<Interp> callers = std::exchange(flags, FlagsDuringCall(flags));
    SkipState skipState;
    if (context.skipState.Active()) skipState = std::exchange(context.skipState, {});
    if (const Error error = OpenCall(context, site); Failed(error)) {
        flags = callers;
        return error;
    }
    WaitingLine& waiting = context.calls.back().waitingLine.emplace();
    waiting.flags = callers;
    waiting.skipState = skipState;
    return Error::None;
}

bool OpenWaitingCallOverNumbers(MacroContext& context, LabelId function, const OperandStack& stack,
                                int from) {
    const size_t count = static_cast<size_t>(stack.Height() - from);
    const FormalList* formals = KnownFormals(context, function);
    if (!formals || formals->formals.size() != count || count == 0 || !HasRoomForCall(context))
        return false;
    for (int k = from; k < stack.Height(); ++k) {
        const OperandStack::Slot& slot = stack.At(k);
        if (slot.text || slot.number != slot.number) return false;
    }
    CallRecord& call = context.calls.Open(context.readPos, function, context.loopLevel);
    bool holdsTexts = false;
    VarTable* kept = KeptParameters(context, function, count, holdsTexts);
    if (!kept || holdsTexts) {
        context.calls.Close();
        return false;
    }
    TakeKeptParameters(context);
    call.frame = kept;
    call.parametersAlone = kept->Names().Changes();
    for (size_t k = 0; k < count; ++k) {
        const double number = stack.At(from + static_cast<int>(k)).number;
        GiveKeptNumber(*kept, static_cast<EntryNumber>(k + 1), Value::FromReal(number));
    }
    GoToKnownBody(context, {.function = function, .body = function}, *formals, Error::None);
    Flags<Interp>& flags = context.eval->flags;
    WaitingLine& waiting = call.waitingLine.emplace();
    waiting.flags = std::exchange(flags, FlagsDuringCall(flags));
    if (context.skipState.Active()) waiting.skipState = std::exchange(context.skipState, {});
    return true;
}

CallRecord& CloseCall(MacroContext& context) {
    CallRecord& call = context.calls.back();
    const int level = context.CallDepth();
    if (call.frame && !HandOverSharedFrame(context, level) &&
        !KeepParameters(context, call, level,
                        KnownFormals(context, call.body != kNoEntry ? call.body : call.label))) {
        EmptyFrame(*context.frameTables[level], call.returned);
    }
    context.calls.Close();
    if (call.waitingLine) context.eval->flags = call.waitingLine->flags;
    return call;
}

CallRecord& AbandonCall(MacroContext& context) {
    CallRecord& call = CloseCall(context);
    if (call.waitingLine) DropWaitingLine(context, call);
    return call;
}

void DropWaitingLine(MacroContext& context, CallRecord& closed) {
    const WaitingLine& waiting = *closed.waitingLine;
    ProfileGivenUpLine(context, waiting);
    OperandStack& operands = context.eval->operands;
    if (waiting.codeStep >= 0) operands.DropTo(std::min(waiting.stackBase, operands.Height()));
    closed.waitingLine.reset();
}

Error TakeReturnedValue(MacroContext& context, ReturnedValue& returned, Value& result) {
    Evaluator& eval = *context.eval;
    RETURN_IF_FAILED(std::exchange(returned.argumentError, Error::None));
    result = std::exchange(returned.value, Value::FromReal(0));
    if (std::exchange(returned.ownsObject, false)) {
        context.run->objects.NoteReturned(result.re);
        eval.statement->AdoptObject(result.re);
    }
    if (returned.block) result.block = eval.pool.Adopt(std::move(returned.block));
    if (result.kind != ValueKind::Text) return Error::None;

    const char* text = eval.KeepText(returned.text);
    result = Value::FromText(text ? text : "");
    return text ? Error::None : Error::OutOfMemory;
}

Error BindAtFunctionLine(MacroContext& context, LabelId function, std::string_view text) {
    CallRecord& call = context.calls.back();
    if (Failed(call.bindError) && (call.label == function || call.body == function)) {
        return std::exchange(call.bindError, Error::None);
    }
    MacroContext* caller = OwnerOfUnboundCall(context);
    if (!caller) return Error::None;
    const std::shared_ptr<UnboundArguments> arguments = std::move(caller->calls.back().unbound);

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
    RETURN_IF_FAILED(BindArguments(context, *formals, list.bindings));
    KeepFormals(context, function, text, std::move(formals));
    return Error::None;
}

Error ReturnFromCall(MacroContext& context) {
    // Chained behind a call, this leaves it before it has begun. A search for it that went on and
    // failed would close the level a second time.
    if (context.calls.back().unbound || context.skipState.forGoSub) context.skipState = {};
    const CallRecord& call = CloseCall(context);
    // A loop left open inside the call is an error; if the run goes on, it goes on in the caller,
    // without the loops that the call opened.
    const bool leavesLoopOpen = call.loopLevel != context.loopLevel;
    context.loopLevel = call.loopLevel;
    context.readPos = call.returnPosition;
    CheckStepTarget(StepMode::OutOfCall, context);
    return leavesLoopOpen ? Error::LoopWithoutEndLoop : Error::None;
}

void PutBackWaitingLine(MacroContext& context, const CallRecord& closed) {
    const WaitingLine& waiting = *closed.waitingLine;
    context.readPos = closed.returnPosition;
    context.loopLevel = closed.loopLevel;
    if (waiting.skipState.Active() || context.skipState.Active())
        context.skipState = waiting.skipState;
    context.place = waiting.place;
    context.eval->parameterSlots = waiting.parameterSlots;
}

void GiveBackWhatWaitingLinesSetAside(MacroContext& context, int lowestLevel) {
    for (int level = lowestLevel + 1; level <= context.CallDepth(); ++level) {
        if (const auto& waiting = context.calls[level].waitingLine) {
            context.eval->flags = waiting->flags;
            context.eval->parameterSlots = waiting->parameterSlots;
            OperandStack& operands = context.eval->operands;
            if (waiting->codeStep >= 0)
                operands.DropTo(std::min(waiting->stackBase, operands.Height()));
            return;
        }
    }
}

bool ReturnToWaitingLine(MacroContext& context, int lowestLevel) {
    int level = context.CallDepth();
    while (level > lowestLevel && !context.calls[level].waitingLine) --level;
    if (level <= lowestLevel) return false;
    while (context.CallDepth() > level) AbandonCall(context);
    CloseCall(context);
    return true;
}

const UnboundArguments* UnboundCall(const MacroContext& context) {
    const MacroContext* owner = OwnerOfUnboundCall(context);
    return owner ? owner->calls.back().unbound.get() : nullptr;
}

Error ReturnWithValue(MacroContext& context, const Value& value) {
    RETURN_IF_FAILED(SetReturnValue(context, value));
    return ReturnFromCall(context);
}

Error SetReturnValue(MacroContext& context, const Value& value) {
    ReturnedValue& returned = ReturnSlot(context);
    returned.Drop();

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

#include "interp/run/calls/calls.h"

#include <memory_resource>

#include "base/scoped.h"
#include "interp/cache/line_cache.h"
#include "interp/parse/assignment.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/scopes.h"
#include "interp/run/main_loop.h"
#include "interp/values/handles.h"
#include "interp/values/objects.h"

namespace {

// The objects that were made for a frame's variables go with it, and so do those that a function
// returned into it, but for one that is being returned.
void EmptyFrame(VarTable& frame, ReturnedValue& returned) {
    std::vector<double> objects;
    for (EntryNumber entry = 1; entry <= frame.Count(); ++entry) {
        const double value = frame[entry].GetNumber();
        if (IsHandle(value) && (OwnsObject(frame[entry]) || IsUnclaimedObject(value))) {
            objects.push_back(value);
        }
    }
    frame.Clear();
    for (const double object : objects) {
        if (DoubleEquals(object, returned.value.re)) {
            returned.ownsObject = true;
        } else {
            ReleaseObject(object);
        }
    }
}

void DropReturnValue(ReturnedValue& returned) {
    if (std::exchange(returned.ownsObject, false)) ReleaseObject(returned.value.re);
    if (returned.block) returned.block = {};
    returned.value = MCVal::FromReal(0);
}

// Hands what the function left to the statement that called it.
Error TakeReturnValue(Evaluator& eval, MCVal& result) {
    ReturnedValue& returned = eval.returned;
    result = std::exchange(returned.value, MCVal::FromReal(0));
    if (std::exchange(returned.ownsObject, false)) {
        NoteReturnedObject(result.re);
        eval.statement->AdoptObject(result.re);
    }
    if (returned.block) result.pData = eval.pool.Adopt(std::move(returned.block));
    if (result.kind != ValueKind::Text) return Error::None;

    const char* text = eval.KeepText(returned.text);
    result = MCVal::FromText(text ? text : "");
    return text ? Error::None : Error::OutOfMemory;
}

// A formal parameter and what it is to become: a copy of `value`, or a name for `target`.
struct Binding {
    std::string_view name;
    MCVal value;
    VarRef target;
};

using Bindings = std::pmr::vector<Binding>;

Error EvalReferenceArgument(stmacrocontext& caller, Cursor& actual, VarRef& target) {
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
Error EvalValueArgument(stmacrocontext& caller, Cursor& actual, Binding& binding) {
    MCVal& value = binding.value;
    RETURN_IF_FAILED(EvalExpr(caller, actual, Bound::UserArgument, value));
    if (value.kind == ValueKind::Undefined) return Error::WrongParameterType;
    if (value.kind == ValueKind::Variable && !value.Text()) binding.target = value.var;
    if (binding.target || *actual == ')') return Error::None;

    if (value.kind != ValueKind::Variable) return caller.eval->pool.MakeWritable(value);
    value = MCVal::FromText(caller.eval->KeepText(value.Text()));
    return value.text ? Error::None : Error::OutOfMemory;
}

Error EvalArguments(stmacrocontext& caller, Cursor actual, std::string_view formals,
                    Bindings& bindings) {
    SkipBlanks(actual);
    for (Cursor formal = AfterBlanks(formals.data()); formal < formals.end();) {
        const bool byReference = Accept(formal, '&');
        Binding binding{IdentifierAt(formal)};
        if (binding.name.empty() || IsDigit(*formal)) return Error::BadSymbolName;
        if (*actual != ',' && *actual != ')') {
            RETURN_IF_FAILED(byReference ? EvalReferenceArgument(caller, actual, binding.target)
                                         : EvalValueArgument(caller, actual, binding));
        }
        bindings.push_back(binding);
        formal = AfterBlanks(binding.name.end());
        Accept(formal, ',');
        Accept(actual, ',');
    }
    return Error::None;
}

// The arguments see the caller's variables, and may call functions themselves, so the new level
// steps aside meanwhile.
Error EvalArgumentsInCaller(const PendingCall& pending, std::string_view formals,
                            Bindings& bindings) {
    stmacrocontext& caller = *pending.caller;
    std::optional<ScopedValue<stmacrocontext*>> current;
    if (g_MacroContext && g_MacroContext->caller == &caller)
        current.emplace(g_MacroContext, &caller);

    const CallLevel level = caller.calls.back();
    caller.calls.pop_back();
    const ScopedValue line(caller.eval->cachedLine, pending.line);
    const Cursor actuals = pending.line ? pending.arguments : pending.copy.c_str();
    const Error error = EvalArguments(caller, actuals, formals, bindings);
    caller.calls.push_back(level);
    return error;
}

Error Bind(stmacrocontext& context, Binding& binding) {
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

}  // namespace

Error PushCall(stmacrocontext& context, LabelId label) {
    if (context.CallDepth() + 1 >= g_CallStackSize) return Error::TooManyGoSubs;
    context.calls.push_back({context.readPos, label, context.loopLevel});
    return Error::None;
}

CallLevel PopCall(stmacrocontext& context) {
    const CallLevel level = context.calls.back();
    if (level.hasLocals) {
        EmptyFrame(*context.frameTables[context.CallDepth()], context.eval->returned);
    }
    context.calls.pop_back();
    return level;
}

void ClearFrameTables(stmacrocontext& context, int firstLevel) {
    for (int level = static_cast<int>(context.frameTables.size()); level-- > firstLevel;) {
        if (const auto& frame = context.frameTables[level])
            EmptyFrame(*frame, context.eval->returned);
    }
}

void DeleteMacroVariables(stmacrocontext& context) {
    ClearFrameTables(context, 0);
    if (context.locals.use_count() == 1) EmptyFrame(*context.locals, context.eval->returned);
}

Error StartUserFunction(stmacrocontext& context, const Keyword& function,
                        std::string_view arguments) {
    RETURN_IF_FAILED(PushCall(context, function.function));
    PendingCall& pending = context.eval->pendingCall;
    CachedLine* line = context.eval->cachedLine;
    pending.caller = &context;
    pending.thisObject = function.object;
    pending.arguments = arguments.data();
    pending.line = line && line->Holds(pending.arguments) ? line : nullptr;
    if (!pending.line) pending.copy.assign(arguments) += ')';
    JumpToLabel(context, function.function);
    return Error::None;
}

Error CallUserFunctionInExpr(stmacrocontext& context, const Keyword& function,
                             std::string_view arguments, MCVal& result, bool& retry) {
    Evaluator& eval = *context.eval;
    const ScopedValue pending(eval.pendingCall, {});
    const ScopedValue skipState(context.skipState, {});
    const ScopedValue flags(eval.flags,
                            eval.flags.Without(Interp::Quiet) | Interp::FunctionInExpression);
    DropReturnValue(eval.returned);
    RETURN_IF_FAILED(StartUserFunction(context, function, arguments));

    const CallOutcome outcome = RunCalledFunction(context);
    retry = outcome == CallOutcome::LibraryBound;
    if (outcome == CallOutcome::Stopped) return Error::Stopped;
    if (outcome == CallOutcome::Undefined) return Error::UndefinedFunction;
    return TakeReturnValue(eval, result);
}

Error BindFunctionArgs(stmacrocontext& context, std::string_view formals) {
    const PendingCall pending = std::exchange(context.eval->pendingCall, {});
    if (!pending.caller || pending.caller->CallDepth() == 0) return Error::None;

    if (formals.starts_with('(')) {
        const Cursor close = MatchBracket(formals.data());
        if (!close) return Error::BadBracket;
        formals = {formals.data() + 1, close};
    }
    // The usual few parameters need no heap.
    constexpr size_t kUsualCount = 8;
    alignas(Binding) std::byte room[kUsualCount * sizeof(Binding)];
    std::pmr::monotonic_buffer_resource memory(room, sizeof room);
    Bindings bindings(&memory);
    bindings.reserve(kUsualCount);
    if (pending.thisObject != 0) bindings.push_back({"this", MCVal::FromReal(pending.thisObject)});
    if (!formals.empty()) RETURN_IF_FAILED(EvalArgumentsInCaller(pending, formals, bindings));
    for (Binding& binding : bindings) RETURN_IF_FAILED(Bind(context, binding));
    return Error::None;
}

Error SetReturnValue(stmacrocontext& context, const MCVal& value) {
    ReturnedValue& returned = context.eval->returned;
    DropReturnValue(returned);

    if (const stvector* block = value.Vector()) {
        if (Failed(VectCopy(returned.block.Holder(), *block))) return Error::CannotCreateVector;
        stvector* copy = returned.block.Get();
        returned.value = value.IsArray() ? MCVal::FromArray(copy) : MCVal::FromBlock(copy);
    } else if (const char* text = value.Text()) {
        returned.text = text;
        returned.value = MCVal::FromText("");
    } else if (value.kind != ValueKind::Empty) {
        returned.value = value;
        returned.ownsObject = IsHandle(value.re) && context.eval->statement->DisownObject(value.re);
    }
    return Error::None;
}

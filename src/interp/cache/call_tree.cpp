#include "interp/cache/call_tree.h"

#include <array>

#include "interp/dispatch.h"
#include "interp/parse/expressions/function_call.h"
#include "interp/parse/parameters.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/missing_function.h"
#include "interp/values/objects.h"
#include "platform/native/stack_space.h"

bool Replay(CallRun& calls, Value& value) {
    if (!calls.tape || calls.replayed == calls.tape->Count()) return false;
    value = calls.tape->At(calls.replayed++);
    return true;
}

void Record(CallRun& calls, const Value& value) {
    CallTape* tape = calls.tape;
    if (!tape) return;
    if (!tape->Record(value)) {
        calls.tape = nullptr;
        return;
    }
    calls.replayed = tape->Count();
}

bool StopsAt(Cursor stop, Cursor planned) {
    return stop == planned || AfterBlanks(stop) == AfterBlanks(planned);
}

UserCallSite::UserCallSite(std::string_view name, std::vector<Parameter> arguments)
    : function_(name), arguments_(std::move(arguments)) {
    argumentsCall_ = std::ranges::any_of(arguments_, [](const Parameter& p) { return !!p.calls; });
}

UserCallSite::UserCallSite(std::string_view object, std::string_view method,
                           std::vector<Parameter> arguments)
    : UserCallSite(object, std::move(arguments)) {
    object_.emplace(object);
    method_ = method;
}

namespace {

// The number of a tree, or the one that it had found before the line waited, which the tape gives
// back. False if the tree declines.
bool FindNumber(TreeRun& run, RealTree& tree, Value& value) {
    if (Replay(*run.calls, value)) return true;
    const double number = tree.Eval(run);
    if (run.declined) return false;
    value = Value::FromReal(number);
    Record(*run.calls, value);
    return true;
}

// A call whose value has been found before the line waited, or that the line waited for.
bool TakesFoundValue(TreeRun& run, Value& value, Error& error) {
    if (Replay(*run.calls, value)) return true;
    ReturnedValue* returned = std::exchange(run.calls->returned, nullptr);
    if (!returned) return false;
    error = TakeReturnedValue(run.context, *returned, value);
    if (!Failed(error)) Record(*run.calls, value);
    return true;
}

}  // namespace

Error UserCallSite::Eval(TreeRun& run, Value& value) {
    CallRun& calls = *run.calls;
    Error error = Error::None;
    if (!argumentsCall_ && TakesFoundValue(run, value, error)) return error;

    // Taken up again, the call has passed these before, and something of it has happened.
    const bool isResumed = calls.returned || (calls.tape && calls.replayed < calls.tape->Count());
    if (!isResumed && (g_RunHasDeclarations || IsStackNearlyFull()))
        return run.Decline(Error::None);
    Callee callee;
    const std::optional<size_t> parameters =
        FindCallee(run, callee) ? ParametersForValues(run.context, callee.body, arguments_.size())
                                : std::nullopt;
    if (!parameters) return run.Decline(Error::None);  // Only before anything has happened.

    const size_t scratchUsed = run.scratch.Used();
    Values values;
    size_t taken = 0;
    Cursor rest = nullptr;
    // The arguments beyond the parameters are not evaluated.
    const size_t count = std::min(arguments_.size(), *parameters);
    switch (TakeArguments(run, values, count, isResumed, taken, rest, error)) {
        case Found::Nothing: return error;
        case Found::UpToText: break;
        case Found::All:
            if (argumentsCall_ && TakesFoundValue(run, value, error)) return error;
            break;
    }
    RETURN_IF_FAILED(Open(run, callee, values, taken, rest, value));
    if (!calls.lineWaits) KeepOnlyResult(run.scratch, scratchUsed, value);
    return Error::None;
}

UserCallSite::Found UserCallSite::TakeArguments(TreeRun& run, Values& values, size_t count,
                                                bool hasCalled, size_t& taken, Cursor& rest,
                                                Error& error) {
    for (size_t k = 0; k < count; ++k) {
        Parameter& parameter = arguments_[k];
        rest = parameter.start;
        if (Take(run, parameter, values.at[k], rest, error)) {
            hasCalled |= parameter.calls != nullptr;
            continue;
        }
        if (Failed(error) || run.calls->lineWaits) return Found::Nothing;
        if (!run.declined) {
            // The text has stopped it elsewhere than planned, and reads on from there.
            rest = AfterBlanks(rest);
            Accept(rest, ',');
            ++k;
        } else if (!hasCalled) {
            return Found::Nothing;
        } else {
            // A tree that declines may have moved the cursor on, but nothing of the argument
            // has happened: the text reads it whole.
            rest = parameter.start;
        }
        run.declined = false;
        run.calls->tape = nullptr;
        taken = k;
        return Found::UpToText;
    }
    taken = count;
    rest = nullptr;
    return Found::All;
}

bool UserCallSite::FindCallee(TreeRun& run, Callee& callee) {
    if (object_) return FindMethod(run, callee);
    const LabelId label = function_.Find(run.context);
    callee = {label, label};
    return label != kNoEntry && (*run.context.labels)[label].isFunction;
}

// The object is read, and its method found, before the arguments, which may change either when
// they call. So the tape keeps what was found, if an argument calls.
bool UserCallSite::FindMethod(TreeRun& run, Callee& callee) {
    CallRun& calls = *run.calls;
    Value object;
    if (argumentsCall_ && Replay(calls, object)) {
        Value function;
        Value body;
        Replay(calls, function);
        Replay(calls, body);
        callee = {static_cast<LabelId>(function.re), static_cast<LabelId>(body.re), object.re};
        return true;
    }
    // The text would make a variable, or an object for a variable that holds none.
    const VarEntry* entry = object_->Find(run.context);
    if (!entry || entry->kind != VarKind::Number ||
        !run.context.run->objects.Members(entry->number))
        return false;
    const std::optional<KnownMethod> method = FindKnownMethod(run.context, entry->number, method_);
    if (!method) return false;
    callee = {method->called, method->body, entry->number};
    if (argumentsCall_ && calls.tape) {
        calls.tape->RecordHandle(callee.object);
        Record(calls, Value::FromReal(callee.function));
        Record(calls, Value::FromReal(callee.body));
    }
    return true;
}

bool UserCallSite::Take(TreeRun& run, Parameter& parameter, Value& value, Cursor& stop,
                        Error& error) {
    if (parameter.calls) {
        error = parameter.calls->Eval(run, value, stop);
        return !Failed(error) && !run.calls->lineWaits && !run.declined &&
               StopsAt(stop, parameter.end);
    }
    if (argumentsCall_ && Replay(*run.calls, value)) return true;
    value = parameter.real ? Value::FromReal(parameter.real->Eval(run))
                           : Value::FromText(parameter.text->Eval(run));
    if (run.declined) return false;
    // A call behind it may change what the text lies in.
    if (argumentsCall_) Record(*run.calls, value);
    if (value.kind == ValueKind::Text && !(value.text = run.context.eval->KeepText(value.text))) {
        error = Error::OutOfMemory;
        return false;
    }
    return true;
}

Error UserCallSite::Open(TreeRun& run, const Callee& callee, const Values& values, size_t count,
                         Cursor rest, Value& value) {
    const CallSite site{.function = callee.function,
                        .body = callee.body,
                        .thisObject = callee.object,
                        .values = {values.at, count},
                        .textBehindValues = rest,
                        .byValues = true};
    if (run.calls->tape) {
        const Error error = OpenCallForWaitingLine(run.context, site);
        run.calls->lineWaits = !Failed(error);
        return error;
    }
    // The line can no longer wait: the call runs here.
    return CallForValue(run.context, site, value);
}

Error CallingParameters::Eval(TreeRun& run, Invocation& invocation) {
    int& slots = run.context.eval->parameterSlots;
    if (slots + std::ssize(parameters) > kMaxParams) return run.Decline(Error::None);
    const int slotsBefore = slots;
    Cursor cursor = end;
    Error error = Error::None;
    bool goesOn = true;
    for (auto parameter = parameters.begin(); goesOn && parameter != parameters.end();
         ++parameter) {
        goesOn = Take(run, *parameter, invocation, cursor, error);
        slots = slotsBefore + invocation.Count();
    }
    if (run.calls->lineWaits) return error;
    if (!run.declined && !Failed(error)) {
        cursor = goesOn ? end : AfterBlanks(cursor);
        error = ParseRestOfParams(invocation, cursor, *signature, close);
    }
    slots = slotsBefore;
    return error;
}

bool CallingParameters::Take(TreeRun& run, Parameter& parameter, Invocation& invocation,
                             Cursor& cursor, Error& error) {
    Value value;
    cursor = parameter.end;
    if (parameter.calls) {
        error = parameter.calls->Eval(run, value, cursor);
        if (Failed(error) || run.calls->lineWaits) return false;
    } else if (!parameter.tree.real) {
        value = parameter.tree.Eval(run);
    } else {
        (void)FindNumber(run, *parameter.tree.real, value);
    }
    if (run.declined) {
        // Nothing of this parameter has happened. Before the first, nothing at all has.
        if (invocation.Count() == 0) return false;
        run.declined = false;
        run.calls->tape = nullptr;
        cursor = parameter.start;
        return false;
    }
    const bool isNumber = parameter.calls || parameter.tree.real;
    if (isNumber && parameter.isAnyKind && value.kind == ValueKind::Undefined) {
        error = Error::WrongParameterType;
    } else if (isNumber && !parameter.isAnyKind) {
        error = TakeAsNumber(run.context, parameter.tree.letter, value);
    }
    if (Failed(error)) return false;
    invocation.Add(value).letter = parameter.tree.letter;
    return StopsAt(cursor, parameter.end);
}

Error BuiltinCallSite::Eval(TreeRun& run, Value& value) {
    const size_t scratchUsed = run.scratch.Used();
    Invocation invocation(run.context, function_);
    RETURN_IF_FAILED(parameters_.Eval(run, invocation));
    if (run.declined || run.calls->lineWaits) return Error::None;
    RETURN_IF_FAILED(EvalFunction(invocation));
    value = invocation.result;
    KeepOnlyResult(run.scratch, scratchUsed, value);
    return Error::None;
}

Error CallTree::Operand::Eval(TreeRun& run, ExpressionExtent extent, Value& value, Cursor& stop) {
    stop = end;
    if (real) {
        if (FindNumber(run, *real, value)) return Error::None;
    } else {
        RETURN_IF_FAILED(calls->Eval(run, value, stop));
        if (!run.declined) return Error::None;
    }
    run.declined = false;
    run.calls->tape = nullptr;
    stop = start;
    return EvalOperand(run.context, stop, extent, value);
}

Error CallTree::EvalFirst(TreeRun& run, Value& value, Cursor& stop) {
    stop = firstEnd;
    if (call) return call->Eval(run, value);
    if (builtin) return builtin->Eval(run, value);
    if (bracketed) {
        // As EvalBracketed does with what it has found inside.
        RETURN_IF_FAILED(bracketed->Eval(run, value, stop));
        if (run.declined || run.calls->lineWaits || StopsAt(stop, bracketed->end)) {
            stop = firstEnd;
            return Error::None;
        }
        if (value.kind == ValueKind::Undefined) return Error::None;
        if (*AfterBlanks(stop) != ')') return Error::BadBracket;
        stop = AfterBlanks(stop) + 1;
        return Error::None;
    }
    (void)FindNumber(run, *first, value);
    return Error::None;
}

Error CallTree::Eval(TreeRun& run, Value& value, Cursor& stop) {
    MacroContext& context = run.context;
    const size_t scratchStart = run.scratch.Used();
    const auto asOperand = [&] {
        const bool fits = !want.Has(Want::Operand) || value.IsScalar() || value.IsArray();
        return fits ? Error::None : Error::WrongParameterType;
    };
    RETURN_IF_FAILED(EvalFirst(run, value, stop));
    if (run.declined || run.calls->lineWaits) return Error::None;
    if (steps.empty() && value.kind == ValueKind::Text && StopsAt(stop, firstEnd) &&
        IsStatementEnd(*AfterBlanks(stop)) && extent.place != Place::UserArgument &&
        !want.Has(Want::Operand)) {
        // A text that ends the statement: nothing is left for the text to join or compare.
        stop = AfterBlanks(stop);
        return Error::None;
    }
    if (!IsPlainNumber(value) || !StopsAt(stop, firstEnd)) {
        run.calls->tape = nullptr;
        RETURN_IF_FAILED(ContinueExpr(context, stop, extent, scratchStart, value, want));
        return asOperand();
    }
    for (Step& step : steps) {
        Value right;
        RETURN_IF_FAILED(
            step.right.Eval(run, ExpressionExtent::RightOf(step.precedence), right, stop));
        if (run.calls->lineWaits) return Error::None;
        if (right.kind == ValueKind::Empty) return Error::NotEnoughParameters;
        const bool stopsAsPlanned = StopsAt(stop, step.right.end);
        double number = value.re;
        if (IsPlainNumber(right) && stopsAsPlanned &&
            !Failed(
                ApplyRealOperator(step.what, number, right.re, run.context.eval->divRemainder))) {
            value.re = number;
            continue;
        }
        run.calls->tape = nullptr;
        RETURN_IF_FAILED(value.Refresh());
        RETURN_IF_FAILED(ApplyExtBinaryOp(context, step.what, value, right));
        if (!IsPlainNumber(value) || !stopsAsPlanned) {
            RETURN_IF_FAILED(ContinueOperators(context, stop, extent, value));
            return asOperand();
        }
    }
    stop = end;
    return Error::None;
}

bool UserCallSite::CanWriteCode(MacroContext& context) {
    LabelId label = kNoEntry;
    if (object_) {
        // The method that the object has now: the code finds it again at every call.
        const VarEntry* entry = object_->Find(context);
        const std::optional<KnownMethod> method =
            entry && entry->kind == VarKind::Number && context.run->objects.Members(entry->number)
                ? FindKnownMethod(context, entry->number, method_)
                : std::nullopt;
        if (!method) return false;
        label = method->body;
    } else {
        label = function_.Find(context);
        if (label == kNoEntry || !(*context.labels)[label].isFunction) return false;
    }
    const std::optional<size_t> parameters = ParametersForValues(context, label, arguments_.size());
    if (!parameters || *parameters < arguments_.size()) return false;
    return std::ranges::all_of(arguments_, [&](Parameter& argument) {
        return !argument.calls || argument.calls->CanWriteCode(context);
    });
}

void UserCallSite::WriteCode(CodeWriter& code, int level) {
    LineCode& line = code.Code();
    const int call = static_cast<int>(line.calls.size());
    line.calls.push_back(
        {.function = function_, .arguments = static_cast<int>(arguments_.size()), .level = level});
    if (object_) {
        // The object and its method are found before the arguments, which may change either.
        line.calls[call].object = code.Variable(object_->Name());
        line.calls[call].method = method_;
        code.Add(CodeOp::FindMethod, kFoundMethodSlots, call);
    }
    line.calls[call].height = code.Height();
    line.calls[call].slots = code.Slots();
    for (size_t k = 0; k < arguments_.size(); ++k) {
        Parameter& argument = arguments_[k];
        const int slot = code.OpenSlot(
            {.isArgument = true, .owner = call, .start = argument.start, .end = argument.end});
        if (argument.real) {
            argument.real->WriteCode(code);
        } else if (argument.text) {
            argument.text->WriteCode(code);
            // A call behind it may change the variable that the text lies in.
            if (std::any_of(arguments_.begin() + k + 1, arguments_.end(),
                            [](const Parameter& behind) { return !!behind.calls; }))
                code.Add(CodeOp::KeepText, 0);
        } else {
            argument.calls->WriteCode(code, slot);
        }
        code.CloseSlot(slot);
    }
    line.calls[call].step = code.Here();
    if (object_) {
        code.Add(CodeOp::CallMethod, 1 - kFoundMethodSlots - static_cast<int>(arguments_.size()),
                 call);
    } else {
        code.Add(CodeOp::Call, 1 - static_cast<int>(arguments_.size()), call);
    }
}

bool BuiltinCallSite::CanWriteCode(MacroContext& context) {
    return std::ranges::all_of(parameters_.parameters, [&](CallingParameters::Parameter& p) {
        return p.calls ? p.calls->CanWriteCode(context) : p.tree.real != nullptr;
    });
}

void BuiltinCallSite::WriteCode(CodeWriter& code, int level) {
    LineCode& line = code.Code();
    const int builtin = static_cast<int>(line.builtins.size());
    line.builtins.push_back({.level = level,
                             .height = code.Height(),
                             .signature = parameters_.signature,
                             .close = parameters_.close,
                             .end = parameters_.end});
    const size_t callsBefore = line.calls.size();
    const int needed = code.Slots() + static_cast<int>(parameters_.parameters.size());
    const int site = code.OpenInvocation(function_);
    line.builtins[builtin].site = site;
    for (CallingParameters::Parameter& parameter : parameters_.parameters) {
        const int slot = code.OpenSlot({.isParameter = true,
                                        .owner = builtin,
                                        .start = parameter.start,
                                        .end = parameter.end});
        if (parameter.calls) {
            parameter.calls->WriteCode(code, slot);
        } else {
            parameter.tree.real->WriteCode(code);
        }
        code.AddParameter(site, parameter.tree.letter);
        code.CloseSlot(slot);
    }
    // The text takes the whole list before it evaluates a parameter.
    for (size_t k = callsBefore; k < line.calls.size(); ++k)
        line.calls[k].slotsNeeded = std::max(line.calls[k].slotsNeeded, needed);
    line.builtins[builtin].step = code.Here();
    code.CloseInvocation(site, CodeOp::Builtin);
}

bool CallTree::CanWriteCode(MacroContext& context) {
    if (!pieces.empty()) {
        return std::ranges::all_of(pieces, [&](TextPiece& piece) {
            return !piece.call || piece.call->CanWriteCode(context);
        });
    }
    if (call        ? !call->CanWriteCode(context)
        : bracketed ? !bracketed->CanWriteCode(context)
        : builtin   ? !builtin->CanWriteCode(context)
                    : !first)
        return false;
    return std::ranges::all_of(steps, [&](Step& step) {
        return step.right.real || step.right.calls->CanWriteCode(context);
    });
}

// The operators take both operands from the stack, so that a slot's value may be put there from
// the text.
int CallTree::WriteCode(CodeWriter& code, int slot) {
    LineCode& line = code.Code();
    const int level = static_cast<int>(line.levels.size());
    line.levels.push_back({.extent = extent,
                           .want = want,
                           .firstEnd = firstEnd,
                           .end = end,
                           .hasOperators = !steps.empty() || pieces.size() > 1,
                           .slot = slot,
                           .isText = !pieces.empty()});
    if (!pieces.empty()) return WriteTextCode(code, level);
    if (call) {
        call->WriteCode(code, level);
    } else if (builtin) {
        builtin->WriteCode(code, level);
    } else if (bracketed) {
        const int inner = bracketed->WriteCode(code, -1);
        line.levels[inner].bracketOf = level;
        line.levels[inner].behind = code.Here();
    } else {
        first->WriteCode(code);
    }
    for (Step& step : steps) {
        const int right = code.OpenSlot({.owner = level,
                                         .extent = ExpressionExtent::RightOf(step.precedence),
                                         .what = step.what,
                                         .start = step.right.start,
                                         .end = step.right.end});
        if (step.right.real) {
            step.right.real->WriteCode(code);
        } else {
            step.right.calls->WriteCode(code, right);
        }
        code.CloseSlot(right);
        const CodeOp op = KnownOperation(step.what.op);
        code.Add(op, -1, op == CodeOp::Arithmetic ? code.Operator(step.what) : 0);
    }
    return level;
}

// Each piece behind the first is a slot, joined to what the level has so far by a Join of its own,
// so that a piece that goes through the text after a call finds the text before it on the stack.
int CallTree::WriteTextCode(CodeWriter& code, int level) {
    LineCode& line = code.Code();
    for (size_t k = 0; k < pieces.size(); ++k) {
        TextPiece& piece = pieces[k];
        if (k == 0) {
            if (piece.call) {
                piece.call->WriteCode(code, level);
            } else {
                piece.text->WriteCode(code);
                // The call behind it may change the variable that the text lies in.
                if (pieces[1].call) code.Add(CodeOp::KeepText, 0);
            }
            continue;
        }
        const int right = code.OpenSlot({.owner = level,
                                         .extent = Place::Operand,
                                         .start = piece.start,
                                         .end = piece.end,
                                         .isTextPiece = true});
        if (piece.call) {
            const int own = static_cast<int>(line.levels.size());
            line.levels.push_back({.extent = Place::Operand,
                                   .want = Want::TextPiece,
                                   .firstEnd = piece.end,
                                   .end = piece.end,
                                   .slot = right});
            piece.call->WriteCode(code, own);
        } else {
            piece.text->WriteCode(code);
        }
        code.CloseSlot(right);
        code.Add(CodeOp::Join, -1, 2);
    }
    return level;
}

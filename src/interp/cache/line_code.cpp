#include "interp/cache/line_code.h"

#include <algorithm>

#include "interp/cache/expression_tree.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/run/calls/calls.h"
#include "interp/run/loops.h"

static_assert(sizeof(OperandStack::Slot) == 16);

void CodeWriter::Add(CodeOp op, int effect, int32_t operand, uint8_t small) {
    code_.steps.push_back({op, small, operand});
    height_ += effect;
    mostSlots_ = std::max(mostSlots_, height_);
}

namespace {

template <typename T>
int Append(std::vector<T>& table, T value) {
    table.push_back(std::move(value));
    return static_cast<int>(table.size()) - 1;
}

}  // namespace

int CodeWriter::Number(double value) { return Append(code_.numbers, value); }
int CodeWriter::Text(std::string_view text) { return Append(code_.texts, std::string(text)); }
int CodeWriter::Variable(std::string_view name) {
    return Append(code_.variables, VariableSite(name));
}
int CodeWriter::SystemVariable(SysVar variable) { return Append(code_.systemVariables, variable); }
int CodeWriter::Operator(::Operator what) { return Append(code_.operators, what); }
int CodeWriter::Comparison(StringComparison compare) { return Append(code_.comparisons, compare); }
int CodeWriter::Format(const NumberFormat& format) { return Append(code_.formats, format); }
int CodeWriter::Combination(int vector, ::Operator what) {
    return Append(code_.combinations, {vector, what});
}

int CodeWriter::OpenInvocation(Command command) {
    return Append(code_.invocations, {.command = command, .slotsBefore = slots_});
}

void CodeWriter::AddParameter(int site, char letter, int variable) {
    InvocationSite& invocation = code_.invocations[site];
    invocation.parameters.push_back({letter, variable});
    if (variable < 0) ++invocation.onStack;
    ++slots_;
}

void CodeWriter::CloseInvocation(int site, CodeOp op) {
    const InvocationSite& invocation = code_.invocations[site];
    slots_ = invocation.slotsBefore;
    const int onStack = invocation.onStack;
    Add(op, op == CodeOp::Builtin ? 1 - onStack : -onStack, site);
}

Error ExecReturn(MacroContext& context, const Value& value) {
    if (context.CallDepth() > 0) return ReturnWithValue(context, value);
    Invocation invocation(context, Command::Return);
    invocation.Add(value).letter = 'f';
    return ExecCommand(invocation);
}

namespace {

// A line's statements are steps of its plan, each with code of its own, so a false one-line If
// skips the statements behind it.
constexpr int kRestOfLine = -1;

// One run of a statement's code. Its helpers give false where the statement declines.
struct CodeRun {
    CodeRun(MacroContext& context, LineCode& code)
        : context(context),
          eval(*context.eval),
          stack(eval.operands),
          code(code),
          base(stack.Height()),
          scratchUsed(eval.scratch.Used()),
          textLimit(LimitOfTexts(eval.scratch)) {}
    ~CodeRun() {
        stack.DropTo(base);
        eval.scratch.DropTo(scratchUsed);
    }

    // The text path keeps its texts in the scratch area, and it is for it to say what fits there
    // once it is partly used. Texts that stay under this limit fit there too.
    static size_t LimitOfTexts(const StrScratch& scratch) {
        return OperandStack::kTextRoom - std::min(scratch.Used(), OperandStack::kTextRoom);
    }

    MacroContext& context;
    Evaluator& eval;
    OperandStack& stack;
    LineCode& code;
    const int base;
    const size_t scratchUsed;
    const size_t textLimit;
};

// A NaN may be a handle, for which the operators have rules of their own.
bool PushUnlessNaN(CodeRun& run, double value) {
    run.stack.PushNumber(value);
    return value == value;
}

bool PushResult(CodeRun& run, Error error, const Value& result) {
    const bool isPlain = !Failed(error) && result.IsPlainReal() && !result.isAddress;
    return isPlain && PushUnlessNaN(run, result.re);
}

bool PushText(CodeRun& run, int k) {
    if (run.stack.RoomUsed() >= run.textLimit) return false;
    run.stack.PushOutside(run.code.texts[k].c_str());
    return true;
}

bool ReadNumber(CodeRun& run, int k) {
    const VarEntry* entry = run.code.variables[k].Find(run.context);
    return entry && entry->kind == VarKind::Number && PushUnlessNaN(run, entry->number);
}

bool ReadText(CodeRun& run, int k) {
    const VarRef found = run.code.variables[k].Variable(run.context);
    if (found.Kind() != VarKind::String) return false;
    run.stack.PushOutside(found.Text());
    return true;
}

bool ReadElement(CodeRun& run, int k) {
    const int32_t index = RoundToInt(run.stack.PopNumber());
    const VectorBlock* block = FindPlainElement(run.context, run.code.variables[k], index);
    return block && PushUnlessNaN(run, VectGetDouble(block, index));
}

bool ReadSystemVariableStep(CodeRun& run, int k, bool hasArgument) {
    const int32_t number = hasArgument ? RoundToInt(run.stack.PopNumber()) : 0;
    if (number < 0) return false;
    Value value;
    const Error error = ReadSystemVariable(run.context, run.code.systemVariables[k], number, value);
    return PushResult(run, error, value);
}

// The operator is a constant, so the compiler keeps only its case.
template <Op kOp>
void Apply(CodeRun& run) {
    const double right = run.stack.PopNumber();
    (void)ApplyRealOperator({kOp}, run.stack.TopNumber(), right, run.eval.divRemainder);
}

// DIV leaves its remainder behind. The text path would leave the same, if it came this far.
bool ApplyAny(CodeRun& run, int k) {
    const double right = run.stack.PopNumber();
    return !Failed(ApplyRealOperator(run.code.operators[k], run.stack.TopNumber(), right,
                                     run.eval.divRemainder));
}

void CompareTexts(CodeRun& run, int k) {
    const char* left = run.stack.Below(1).text;
    const double equal = run.code.comparisons[k](left, run.stack.Below(0).text);
    run.stack.DropTo(run.stack.Height() - 2);
    run.stack.PushNumber(equal);
}

bool FormatNumber(CodeRun& run, int k) {
    const Value number = Value::FromReal(run.stack.PopNumber());
    return run.stack.PushCopy(ApplyNumberFormat(run.code.formats[k], number), run.textLimit);
}

// The pieces are joined in the free room above them, and the whole moved down to where they began.
bool Join(CodeRun& run, int count) {
    char* joined = run.stack.FreeRoom();
    size_t length = 0;
    for (int k = count - 1; k >= 0; --k) {
        const std::string_view piece = run.stack.Below(k).text;
        if (length + piece.size() >= run.textLimit) return false;
        std::memcpy(joined + length, piece.data(), piece.size());
        length += piece.size();
    }
    return run.stack.ReplaceByText(count, {joined, length}, run.textLimit);
}

// A string or a plain vector.
bool PassesAsItself(VarRef found) {
    return found.Vector() ? HoldsPlainReals(*found.Vector()) : found.Kind() == VarKind::String;
}

// The parameters, from the stack and from the variables that are passed as themselves.
bool TakeParameters(CodeRun& run, const InvocationSite& site, Invocation& invocation) {
    if (run.eval.parameterSlots + site.slotsBefore + std::ssize(site.parameters) > kMaxParams)
        return false;
    int depth = site.onStack;
    for (const InvocationSite::Parameter& parameter : site.parameters) {
        Param& param = invocation.Add();
        param.letter = parameter.letter;
        if (parameter.variable >= 0) {
            const VarRef found = run.code.variables[parameter.variable].Variable(run.context);
            if (!PassesAsItself(found)) return false;
            param.value = Value::FromVariable(found);
            continue;
        }
        const OperandStack::Slot& slot = run.stack.Below(--depth);
        param.value = slot.text ? Value::FromText(slot.text) : Value::FromReal(slot.number);
    }
    return true;
}

bool CallBuiltin(CodeRun& run, int k) {
    const InvocationSite& site = run.code.invocations[k];
    Invocation invocation(run.context, site.command);
    if (!TakeParameters(run, site, invocation)) return false;
    const Error error = EvalFunction(invocation);
    run.stack.DropTo(run.stack.Height() - site.onStack);
    return PushResult(run, error, invocation.result);
}

bool RunCommand(CodeRun& run, int k, Error& error) {
    const InvocationSite& site = run.code.invocations[k];
    Invocation invocation(run.context, site.command);
    if (!TakeParameters(run, site, invocation)) return false;
    error = ExecCommand(invocation);
    return true;
}

// While a DDE client listens, assignments take the text path, which tells it.
VarEntry* FindTarget(CodeRun& run, int k, VarKind kind) {
    VarEntry* entry = run.code.variables[k].Find(run.context);
    return entry && entry->kind == kind && !g_Hooks.variableChanged ? entry : nullptr;
}

// A variable that Local or Static has only declared becomes a number, as the text path makes it.
bool StoreNumber(CodeRun& run, int k) {
    VarEntry* entry = run.code.variables[k].Find(run.context);
    if (!entry || g_Hooks.variableChanged) return false;
    if (entry->kind == VarKind::Declared) entry->kind = VarKind::Number;
    if (entry->kind != VarKind::Number) return false;
    entry->number = run.stack.PopNumber();
    return true;
}

bool StoreText(CodeRun& run, int k, bool appends, Error& error) {
    if (!FindTarget(run, k, VarKind::String)) return false;
    const VarRef variable = run.code.variables[k].Variable(run.context);
    const char* text = run.stack.Below(0).text;
    error = appends ? variable.AppendText(text) : variable.SetText(text);
    if (!Failed(error)) error = KeepRoomForVariables(run.context);
    return true;
}

bool StoreElement(CodeRun& run, int k, Error& error) {
    const int32_t index = RoundToInt(run.stack.PopNumber());
    VectorBlock* block = FindPlainElement(run.context, run.code.variables[k], index);
    if (!block || g_Hooks.variableChanged) return false;
    error = VectSetDouble(block, index, run.stack.PopNumber());
    return true;
}

// The subscript is evaluated before the operand, and the element read once.
bool CombineElement(CodeRun& run, int k, Error& error) {
    const ElementCombination& combination = run.code.combinations[k];
    const double right = run.stack.PopNumber();
    const int32_t index = RoundToInt(run.stack.PopNumber());
    VectorBlock* block =
        FindPlainElement(run.context, run.code.variables[combination.vector], index);
    if (!block || g_Hooks.variableChanged) return false;
    double number = VectGetDouble(block, index);
    if (number != number ||
        Failed(ApplyRealOperator(combination.what, number, right, run.eval.divRemainder)))
        return false;
    error = VectSetDouble(block, index, number);
    return true;
}

bool ReturnNumber(CodeRun& run, Error& error) {
    if (run.eval.parameterSlots + 1 > kMaxParams) return false;
    error = ExecReturn(run.context, Value::FromReal(run.stack.PopNumber()));
    return true;
}

bool Holds(CodeRun& run) { return RoundToIntegerParam(run.stack.PopNumber()) != 0; }

bool LeaveLoop(CodeRun& run, int arity, bool continues, Error& error) {
    if (run.eval.parameterSlots + arity > kMaxParams) return false;
    if (Holds(run)) error = LeaveLoopPass(run.context, continues);
    return true;
}

// One step. False where the statement declines.
bool Step(CodeRun& run, const CodeStep& step, int& next, Error& error) {
    OperandStack& stack = run.stack;
    const int k = step.operand;
    switch (step.op) {
        case CodeOp::Number: stack.PushNumber(run.code.numbers[k]); return true;
        case CodeOp::Text: return PushText(run, k);
        case CodeOp::ReadNumber: return ReadNumber(run, k);
        case CodeOp::ReadText: return ReadText(run, k);
        case CodeOp::ReadElement: return ReadElement(run, k);
        case CodeOp::SystemVariable: return ReadSystemVariableStep(run, k, step.small);
        case CodeOp::Negate: stack.TopNumber() = -stack.TopNumber(); return true;
        case CodeOp::Add: Apply<Op::Add>(run); return true;
        case CodeOp::Subtract: Apply<Op::Subtract>(run); return true;
        case CodeOp::Multiply: Apply<Op::Multiply>(run); return true;
        case CodeOp::Divide: Apply<Op::Divide>(run); return true;
        case CodeOp::Less: Apply<Op::Less>(run); return true;
        case CodeOp::Greater: Apply<Op::Greater>(run); return true;
        case CodeOp::LessEqual: Apply<Op::LessEqual>(run); return true;
        case CodeOp::GreaterEqual: Apply<Op::GreaterEqual>(run); return true;
        case CodeOp::Arithmetic: return ApplyAny(run, k);
        case CodeOp::CompareTexts: CompareTexts(run, k); return true;
        case CodeOp::Format: return FormatNumber(run, k);
        case CodeOp::Join: return Join(run, k);
        case CodeOp::Builtin: return CallBuiltin(run, k);
        case CodeOp::Command: return RunCommand(run, k, error);
        case CodeOp::StoreNumber: return StoreNumber(run, k);
        case CodeOp::StoreText: return StoreText(run, k, false, error);
        case CodeOp::AppendText: return StoreText(run, k, true, error);
        case CodeOp::StoreElement: return StoreElement(run, k, error);
        case CodeOp::CombineElement: return CombineElement(run, k, error);
        case CodeOp::ReturnNumber: return ReturnNumber(run, error);
        case CodeOp::JumpUnless:
            if (!Holds(run)) next = kRestOfLine;
            return true;
        case CodeOp::EndLoop: error = EndLoopPass(run.context); return true;
        case CodeOp::LeaveLoop: return LeaveLoop(run, k, step.small, error);
    }
    return false;
}

}  // namespace

CodeEnd RunLineCode(MacroContext& context, LineCode& code, const CodeRange& range, Error& error) {
    CodeRun run(context, code);
    if (!run.stack.HasRoomFor(range.mostSlots)) return CodeEnd::Declined;
    for (int at = range.start; at < range.end && !Failed(error);) {
        int next = at + 1;
        if (!Step(run, code.steps[at], next, error)) return CodeEnd::Declined;
        if (next == kRestOfLine) return CodeEnd::Skipped;
        at = next;
    }
    return CodeEnd::Runs;
}

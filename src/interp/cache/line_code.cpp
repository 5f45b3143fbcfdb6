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
    code_.steps.push_back({.op = op, .small = small, .operand = operand});
    height_ += effect;
    mostSlots_ = std::max(mostSlots_, height_);
}

OperandFrom CodeWriter::Source(Leaf leaf, int32_t& index) {
    if (leaf.variable) return index = Variable(leaf.variable->Name()), OperandFrom::Variable;
    if (leaf.constant) return index = Number(**leaf.constant), OperandFrom::Constant;
    return OperandFrom::Stack;
}

void CodeWriter::AddOperator(CodeOp op, Leaf left, Leaf right) {
    int32_t leftIndex = 0;
    int32_t rightIndex = 0;
    const OperandFrom rightFrom = Source(right, rightIndex);
    const OperandFrom leftFrom = Source(left, leftIndex);
    const int effect = (leftFrom != OperandFrom::Stack) - (rightFrom == OperandFrom::Stack);
    Add(op, effect, rightIndex, uint8_t(rightFrom) | uint8_t(leftFrom) << 2);
    code_.steps.back().left = leftIndex;
}

void CodeWriter::ReadElement(int vector, Leaf index) {
    int32_t indexAt = 0;
    const OperandFrom indexFrom = Source(index, indexAt);
    Add(CodeOp::ReadElement, indexFrom != OperandFrom::Stack, vector, uint8_t(indexFrom));
    code_.steps.back().target = indexAt;
}

void CodeWriter::StoreElement(int vector, Leaf index, Leaf value) {
    int32_t indexAt = 0;
    int32_t valueAt = 0;
    const OperandFrom indexFrom = Source(index, indexAt);
    const OperandFrom valueFrom = Source(value, valueAt);
    const int effect = -(indexFrom == OperandFrom::Stack) - (valueFrom == OperandFrom::Stack);
    Add(CodeOp::StoreElement, effect, vector, uint8_t(indexFrom) | uint8_t(valueFrom) << 2);
    code_.steps.back().target = indexAt;
    code_.steps.back().left = valueAt;
}

namespace {

bool IsOperator(CodeOp op) { return op >= CodeOp::Add && op <= CodeOp::GreaterEqual; }
bool IsComparison(CodeOp op) { return op >= CodeOp::Less && op <= CodeOp::GreaterEqual; }

}  // namespace

CodeStep* CodeWriter::LastOperator() {
    if (Here() == start_) return nullptr;
    CodeStep& last = code_.steps.back();
    return IsOperator(last.op) && last.result == ResultTo::Stack ? &last : nullptr;
}

void CodeWriter::StoreNumber(std::string_view name) {
    const int variable = Variable(name);
    CodeStep* last = LastOperator();
    if (!last) return Add(CodeOp::StoreNumber, -1, variable);
    last->result = ResultTo::Variable;
    last->target = variable;
    --height_;
}

// A comparison gives 0 or 1, which JumpUnless takes as they are.
void CodeWriter::JumpUnless() {
    CodeStep* last = LastOperator();
    if (!last || !IsComparison(last->op)) return Add(CodeOp::JumpUnless, -1);
    last->result = ResultTo::Decision;
    --height_;
}

void CodeWriter::LeaveLoop(int arity, bool continues) {
    CodeStep* last = LastOperator();
    if (!last || !IsComparison(last->op)) return Add(CodeOp::LeaveLoop, -1, arity, continues);
    last->result = continues ? ResultTo::Continue : ResultTo::Break;
    last->target = arity;
    --height_;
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

// Marks the helpers of the steps that do more than a few loads and stores, which are kept out of
// the loop so that it saves few registers on the way in.
#define OUT_OF_LOOP [[gnu::noinline]]

// One run of a statement's code. Its helpers give false where the statement declines.
struct CodeRun {
    CodeRun(MacroContext& context, LineCode& code)
        : context(context),
          eval(*context.eval),
          stack(eval.operands),
          code(code),
          base(stack.Height()),
          scratchUsed(eval.scratch.Used()) {}
    ~CodeRun() {
        stack.DropTo(base);
        eval.scratch.DropTo(scratchUsed);
    }

    // The text path keeps its texts in the scratch area, and it is for it to say what fits there
    // once it is partly used. Texts that stay under this limit fit there too.
    size_t TextLimit() const {
        return OperandStack::kTextRoom - std::min(scratchUsed, OperandStack::kTextRoom);
    }

    MacroContext& context;
    Evaluator& eval;
    OperandStack& stack;
    LineCode& code;
    const int base;
    const size_t scratchUsed;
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
    if (run.stack.RoomUsed() >= run.TextLimit()) return false;
    run.stack.PushOutside(run.code.texts[k].c_str());
    return true;
}

bool ReadNumber(CodeRun& run, int k) {
    const VarEntry* entry = run.code.variables[k].Find(run.context);
    return entry && entry->kind == VarKind::Number && PushUnlessNaN(run, entry->number);
}

OUT_OF_LOOP bool ReadText(CodeRun& run, int k) {
    const VarRef found = run.code.variables[k].Variable(run.context);
    if (found.Kind() != VarKind::String) return false;
    run.stack.PushOutside(found.Text());
    return true;
}

OUT_OF_LOOP bool ReadSystemVariableStep(CodeRun& run, int k, bool hasArgument) {
    const int32_t number = hasArgument ? RoundToInt(run.stack.PopNumber()) : 0;
    if (number < 0) return false;
    Value value;
    const Error error = ReadSystemVariable(run.context, run.code.systemVariables[k], number, value);
    return PushResult(run, error, value);
}

// An operand of an operator, from where the step says.
[[gnu::always_inline]] inline bool Operand(CodeRun& run, OperandFrom from, int32_t k,
                                           double& value) {
    switch (from) {
        case OperandFrom::Stack: value = run.stack.PopNumber(); return true;
        case OperandFrom::Constant: value = run.code.numbers[k]; return true;
        case OperandFrom::Variable: break;
    }
    const VarEntry* entry = run.code.variables[k].Find(run.context);
    value = entry ? entry->number : 0;
    return entry && entry->kind == VarKind::Number && value == value;
}

inline CodeEnd Goes(bool runs) { return runs ? CodeEnd::Runs : CodeEnd::Declined; }

// The index of an element step, rounded as a subscript is.
[[gnu::always_inline]] inline bool ElementIndex(CodeRun& run, const CodeStep& step,
                                                int32_t& index) {
    double number;
    if (!Operand(run, OperandFrom(step.small & 3), step.target, number)) return false;
    index = RoundToInt(number);
    return true;
}

bool ReadElement(CodeRun& run, const CodeStep& step) {
    int32_t index;
    if (!ElementIndex(run, step, index)) return false;
    const VectorBlock* block =
        FindPlainElement(run.context, run.code.variables[step.operand], index);
    return block && PushUnlessNaN(run, VectGetDouble(block, index));
}

// A comparison that decides BreakLoop or Continue, or the step that does it with the condition on
// the stack.
CodeEnd LeaveLoopIf(CodeRun& run, int arity, bool continues, bool holds, Error& error) {
    if (run.eval.parameterSlots + arity > kMaxParams) return CodeEnd::Declined;
    if (holds) error = LeaveLoopPass(run.context, continues);
    return CodeEnd::Runs;
}

// A variable that Local or Static has only declared becomes a number, as the text path makes it.
bool StoreNumber(CodeRun& run, int k, double number) {
    VarEntry* entry = run.code.variables[k].Find(run.context);
    if (!entry || g_Hooks.variableChanged) return false;
    if (entry->kind == VarKind::Declared) entry->kind = VarKind::Number;
    if (entry->kind != VarKind::Number) return false;
    entry->number = number;
    return true;
}

// The operator is a constant, so the compiler keeps only its case. A comparison that decides
// gives 0 or 1, which need no rounding.
template <Op kOp>
CodeEnd Apply(CodeRun& run, const CodeStep& step, Error& error) {
    double right;
    double left;
    if (!Operand(run, OperandFrom(step.small & 3), step.operand, right) ||
        !Operand(run, OperandFrom(step.small >> 2), step.left, left))
        return CodeEnd::Declined;
    (void)ApplyRealOperator({kOp}, left, right, run.eval.divRemainder);
    switch (step.result) {
        case ResultTo::Stack: break;
        case ResultTo::Variable: return Goes(StoreNumber(run, step.target, left));
        case ResultTo::Decision: return left != 0 ? CodeEnd::Runs : CodeEnd::Skipped;
        case ResultTo::Break:
        case ResultTo::Continue:
            return LeaveLoopIf(run, step.target, step.result == ResultTo::Continue, left != 0,
                               error);
    }
    run.stack.PushNumber(left);
    return CodeEnd::Runs;
}

// DIV leaves its remainder behind. The text path would leave the same, if it came this far.
OUT_OF_LOOP bool ApplyAny(CodeRun& run, int k) {
    const double right = run.stack.PopNumber();
    return !Failed(ApplyRealOperator(run.code.operators[k], run.stack.TopNumber(), right,
                                     run.eval.divRemainder));
}

OUT_OF_LOOP void CompareTexts(CodeRun& run, int k) {
    const char* left = run.stack.Below(1).text;
    const double equal = run.code.comparisons[k](left, run.stack.Below(0).text);
    run.stack.DropTo(run.stack.Height() - 2);
    run.stack.PushNumber(equal);
}

OUT_OF_LOOP bool FormatNumber(CodeRun& run, int k) {
    const Value number = Value::FromReal(run.stack.PopNumber());
    return run.stack.PushCopy(ApplyNumberFormat(run.code.formats[k], number), run.TextLimit());
}

// The pieces are joined in the free room above them, and the whole moved down to where they began.
OUT_OF_LOOP bool Join(CodeRun& run, int count) {
    char* joined = run.stack.FreeRoom();
    size_t length = 0;
    for (int k = count - 1; k >= 0; --k) {
        const std::string_view piece = run.stack.Below(k).text;
        if (length + piece.size() >= run.TextLimit()) return false;
        std::memcpy(joined + length, piece.data(), piece.size());
        length += piece.size();
    }
    return run.stack.ReplaceByText(count, {joined, length}, run.TextLimit());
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

OUT_OF_LOOP bool CallBuiltin(CodeRun& run, int k) {
    const InvocationSite& site = run.code.invocations[k];
    Invocation invocation(run.context, site.command);
    if (!TakeParameters(run, site, invocation)) return false;
    const Error error = EvalFunction(invocation);
    run.stack.DropTo(run.stack.Height() - site.onStack);
    return PushResult(run, error, invocation.result);
}

OUT_OF_LOOP bool RunCommand(CodeRun& run, int k, Error& error) {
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

OUT_OF_LOOP bool StoreText(CodeRun& run, int k, bool appends, Error& error) {
    if (!FindTarget(run, k, VarKind::String)) return false;
    const VarRef variable = run.code.variables[k].Variable(run.context);
    const char* text = run.stack.Below(0).text;
    error = appends ? variable.AppendText(text) : variable.SetText(text);
    if (!Failed(error)) error = KeepRoomForVariables(run.context);
    return true;
}

bool StoreElement(CodeRun& run, const CodeStep& step, Error& error) {
    int32_t index;
    double number;
    if (!ElementIndex(run, step, index) ||
        !Operand(run, OperandFrom(step.small >> 2), step.left, number))
        return false;
    VectorBlock* block = FindPlainElement(run.context, run.code.variables[step.operand], index);
    if (!block || g_Hooks.variableChanged) return false;
    error = VectSetDouble(block, index, number);
    return true;
}

// The subscript is evaluated before the operand, and the element read once.
OUT_OF_LOOP bool CombineElement(CodeRun& run, int k, Error& error) {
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

OUT_OF_LOOP bool ReturnNumber(CodeRun& run, Error& error) {
    if (run.eval.parameterSlots + 1 > kMaxParams) return false;
    error = ExecReturn(run.context, Value::FromReal(run.stack.PopNumber()));
    return true;
}

// A comparison gives 0 or 1, which need no rounding.
inline bool Holds(CodeRun& run) {
    const double condition = run.stack.PopNumber();
    if (condition == 0 || condition == 1) return condition != 0;
    return RoundToIntegerParam(condition) != 0;
}

// One step.
CodeEnd Step(CodeRun& run, const CodeStep& step, Error& error) {
    OperandStack& stack = run.stack;
    const int k = step.operand;
    switch (step.op) {
        case CodeOp::Number: stack.PushNumber(run.code.numbers[k]); return CodeEnd::Runs;
        case CodeOp::Text: return Goes(PushText(run, k));
        case CodeOp::ReadNumber: return Goes(ReadNumber(run, k));
        case CodeOp::ReadText: return Goes(ReadText(run, k));
        case CodeOp::ReadElement: return Goes(ReadElement(run, step));
        case CodeOp::SystemVariable: return Goes(ReadSystemVariableStep(run, k, step.small));
        case CodeOp::Negate: stack.TopNumber() = -stack.TopNumber(); return CodeEnd::Runs;
        case CodeOp::Add: return Apply<Op::Add>(run, step, error);
        case CodeOp::Subtract: return Apply<Op::Subtract>(run, step, error);
        case CodeOp::Multiply: return Apply<Op::Multiply>(run, step, error);
        case CodeOp::Divide: return Apply<Op::Divide>(run, step, error);
        case CodeOp::Less: return Apply<Op::Less>(run, step, error);
        case CodeOp::Greater: return Apply<Op::Greater>(run, step, error);
        case CodeOp::LessEqual: return Apply<Op::LessEqual>(run, step, error);
        case CodeOp::GreaterEqual: return Apply<Op::GreaterEqual>(run, step, error);
        case CodeOp::Arithmetic: return Goes(ApplyAny(run, k));
        case CodeOp::CompareTexts: CompareTexts(run, k); return CodeEnd::Runs;
        case CodeOp::Format: return Goes(FormatNumber(run, k));
        case CodeOp::Join: return Goes(Join(run, k));
        case CodeOp::Builtin: return Goes(CallBuiltin(run, k));
        case CodeOp::Command: return Goes(RunCommand(run, k, error));
        case CodeOp::StoreNumber: return Goes(StoreNumber(run, k, stack.PopNumber()));
        case CodeOp::StoreText: return Goes(StoreText(run, k, false, error));
        case CodeOp::AppendText: return Goes(StoreText(run, k, true, error));
        case CodeOp::StoreElement: return Goes(StoreElement(run, step, error));
        case CodeOp::CombineElement: return Goes(CombineElement(run, k, error));
        case CodeOp::ReturnNumber: return Goes(ReturnNumber(run, error));
        case CodeOp::JumpUnless: return Holds(run) ? CodeEnd::Runs : CodeEnd::Skipped;
        case CodeOp::EndLoop: error = EndLoopPass(run.context); return CodeEnd::Runs;
        case CodeOp::LeaveLoop: return LeaveLoopIf(run, k, step.small, Holds(run), error);
    }
    return CodeEnd::Declined;
}

}  // namespace

CodeEnd RunLineCode(MacroContext& context, LineCode& code, const CodeRange& range, Error& error) {
    CodeRun run(context, code);
    if (!run.stack.HasRoomFor(range.mostSlots)) return CodeEnd::Declined;
    // A step that fails ends its statement, so the error needs no look between the steps.
    const CodeStep* const end = code.steps.data() + range.end;
    for (const CodeStep* step = code.steps.data() + range.start; step != end; ++step) {
        const CodeEnd ended = Step(run, *step, error);
        if (ended != CodeEnd::Runs) return ended;
    }
    return CodeEnd::Runs;
}

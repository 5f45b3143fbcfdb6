#include "interp/cache/line_code.h"

#include <algorithm>
#include <new>
#include <span>

#include "interp/cache/call_tree.h"
#include "interp/cache/expression_tree.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/parse/expressions/function_call.h"
#include "interp/parse/parameters.h"
#include "interp/parse/scopes.h"
#include "interp/run/calls/call_record.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/missing_function.h"
#include "interp/run/loops.h"
#include "interp/values/objects.h"
#include "platform/native/stack_space.h"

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
    Add(op, effect, rightIndex, Sources(rightFrom, leftFrom));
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
    Add(CodeOp::StoreElement, effect, vector, Sources(indexFrom, valueFrom));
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
int CodeWriter::Member(const MemberSite& member) {
    return Append(code_.members, MemberSite(member.Object(), member.Member()));
}
int CodeWriter::SystemVariable(SysVar variable) { return Append(code_.systemVariables, variable); }
int CodeWriter::Operator(::Operator what) { return Append(code_.operators, what); }
int CodeWriter::Comparison(StringComparison compare) { return Append(code_.comparisons, compare); }
int CodeWriter::Format(const NumberFormat& format) { return Append(code_.formats, format); }
int CodeWriter::Combination(int vector, ::Operator what) {
    return Append(code_.combinations, {vector, what});
}

int CodeWriter::OpenSlot(CodeSlot slot) {
    slot.firstStep = Here();
    slot.height = Height();
    return Append(code_.slots, slot);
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
        : CodeRun(context, code, context.eval->operands.Height()) {}
    CodeRun(MacroContext& context, LineCode& code, int base)
        : context(context),
          eval(*context.eval),
          stack(eval.operands),
          code(code),
          base(base),
          scratchUsed(eval.scratch.Used()) {}
    ~CodeRun() {
        if (!waits) stack.DropTo(base);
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
    bool called = false;  // A call of the statement's has begun: nothing may decline now.
    bool waits = false;   // Its operands stay on the stack while the call runs.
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
    run.stack.PushOutside(found.TextToRead());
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
    if (!Operand(run, FirstSource(step.small), step.target, number)) return false;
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

// A member that the text would make, or that holds no number, is left to the text.
OUT_OF_LOOP bool ReadMember(CodeRun& run, int k) {
    const VarEntry* entry = run.code.members[k].Find(run.context);
    return entry && entry->kind == VarKind::Number && PushUnlessNaN(run, entry->number);
}

OUT_OF_LOOP bool StoreMember(CodeRun& run, int k) {
    VarEntry* entry = run.code.members[k].Find(run.context);
    if (!entry || entry->kind != VarKind::Number || g_Hooks.variableChanged) return false;
    entry->number = run.stack.PopNumber();
    return true;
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
[[gnu::always_inline]] inline CodeEnd Apply(CodeRun& run, const CodeStep& step, Error& error) {
    double right;
    double left;
    if (!Operand(run, FirstSource(step.small), step.operand, right) ||
        !Operand(run, SecondSource(step.small), step.left, left))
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
// The operands stay where they are if it fails, for a statement that calls to read them.
OUT_OF_LOOP bool ApplyAny(CodeRun& run, int k) {
    double left = run.stack.Below(1).number;
    if (Failed(ApplyRealOperator(run.code.operators[k], left, run.stack.Below(0).number,
                                 run.eval.divRemainder)))
        return false;
    run.stack.PopNumber();
    run.stack.TopNumber() = left;
    return true;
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
    // The parameters stay where they are if it declines, for a statement that calls to read them.
    const Value& result = invocation.result;
    if (Failed(error) || !IsPlainNumber(result)) return false;
    run.stack.DropTo(run.stack.Height() - site.onStack);
    run.stack.PushNumber(result.re);
    return true;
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
        !Operand(run, SecondSource(step.small), step.left, number))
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

// A string, or a plain vector, is passed as itself, as the parameter of the command would be, and
// copied once, into the record of the call that Return closes.
OUT_OF_LOOP bool ReturnText(CodeRun& run, int k, bool isVariable, Error& error) {
    if (run.eval.parameterSlots + 1 > kMaxParams) return false;
    if (!isVariable) {
        error = ExecReturn(run.context, Value::FromText(run.stack.Below(0).text));
        return true;
    }
    const VarRef found = run.code.variables[k].Variable(run.context);
    if (!PassesAsItself(found)) return false;
    error = ExecReturn(run.context, Value::FromVariable(found));
    return true;
}

// A comparison gives 0 or 1, which need no rounding.
inline bool Holds(CodeRun& run) {
    const double condition = run.stack.PopNumber();
    if (condition == 0 || condition == 1) return condition != 0;
    return RoundToIntegerParam(condition) != 0;
}

OUT_OF_LOOP CodeEnd OpenCallStep(CodeRun& run, int k, Error& error);
OUT_OF_LOOP bool FindMethodStep(CodeRun& run, int k);
OUT_OF_LOOP CodeEnd OpenMethodStep(CodeRun& run, int k, Error& error);
OUT_OF_LOOP bool CombineNumber(CodeRun& run, int k);

// One step. Each loop that runs steps has its own copy, since a call for every step would cost
// more than most steps do.
[[gnu::always_inline]] inline CodeEnd Step(CodeRun& run, const CodeStep& step, Error& error) {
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
        case CodeOp::Call: return OpenCallStep(run, k, error);
        case CodeOp::ReadMember: return Goes(ReadMember(run, k));
        case CodeOp::StoreMember: return Goes(StoreMember(run, k));
        case CodeOp::FindMethod: return Goes(FindMethodStep(run, k));
        case CodeOp::CallMethod: return OpenMethodStep(run, k, error);
        case CodeOp::ReturnText: return Goes(ReturnText(run, k, step.small, error));
        case CodeOp::KeepText: return Goes(stack.KeepTopInRoom(run.TextLimit()));
        case CodeOp::CombineNumber: return Goes(CombineNumber(run, k));
    }
    return CodeEnd::Declined;
}

}  // namespace

CodeEnd RunLineCode(MacroContext& context, LineCode& code, const CodeRange& range, Error& error) {
    CodeRun run(context, code);
    run.stack.MakeRoomFor(range.mostSlots);
    // A step that fails ends its statement, so the error needs no look between the steps.
    const CodeStep* const end = code.steps.data() + range.end;
    for (const CodeStep* step = code.steps.data() + range.start; step != end; ++step) {
        const CodeEnd ended = Step(run, *step, error);
        if (ended != CodeEnd::Runs) return ended;
    }
    return CodeEnd::Runs;
}

// The statements that call the macro's own functions. A Call opens the call and the line waits,
// with the operands found so far on the stack; once the call has returned, the main loop pushes
// its value and the code goes on behind the Call. After the first call nothing declines: a step
// that would is read from its text where it stands (see CodeSlot).

CodeRange CodeWriter::CallingRange(CallingStatement statement) {
    CodeRange range = Range();
    range.calling = Append(code_.callingStatements, statement);
    return range;
}

Error ExtraBehindValue(MacroContext& context, Cursor stoppedShort) {
    context.eval->error.stopText = stoppedShort;
    return Error::ExtraCharacters;
}

namespace {

// As the text assigns the value; where it stopped short, what follows is one too many.
Error AssignAsText(MacroContext& context, Cursor target, Value& result, Cursor stoppedShort) {
    RETURN_IF_FAILED(AssignValue(context, target, result, AssignMode::Convert));
    return stoppedShort ? ExtraBehindValue(context, stoppedShort) : Error::None;
}

}  // namespace

Error AssignCalledValue(MacroContext& context, VariableSite& site, Cursor target, Value& result,
                        Cursor stoppedShort) {
    if (stoppedShort) return AssignAsText(context, target, result, stoppedShort);
    VarEntry* entry = site.Find(context);
    if (entry && !g_Hooks.variableChanged) {
        if (IsPlainNumber(result) && entry->kind == VarKind::Number) {
            entry->number = result.re;
            return Error::None;
        }
        // A text that the statement holds, into a variable that holds one already.
        if (result.kind == ValueKind::Text && entry->kind == VarKind::String)
            return site.Variable(context).SetText(result.text);
    }
    return AssignValue(context, target, result, AssignMode::Convert);
}

namespace {

// The same for object.member = value: a number into a member that holds one, and anything else as
// the text assigns it, which finds the object and its member again.
Error AssignCalledMember(MacroContext& context, MemberSite& site, Cursor target, Value& result,
                         Cursor stoppedShort) {
    if (stoppedShort) return AssignAsText(context, target, result, stoppedShort);
    VarEntry* entry = site.Find(context);
    if (entry && !g_Hooks.variableChanged && IsPlainNumber(result) &&
        entry->kind == VarKind::Number) {
        entry->number = result.re;
        return Error::None;
    }
    return AssignAsText(context, target, result, nullptr);
}

}  // namespace

// Where the text stopped short, the parameter of Return would have ended, and the rest been one
// too many.
Error ReturnCalledValue(MacroContext& context, Value& result, Cursor stoppedShort) {
    if (stoppedShort) return Error::TooManyParameters;
    return ExecReturn(context, result);
}

Error CombineCalledValue(MacroContext& context, VariableSite& site, Cursor target, Operator what,
                         Value& left, Value& right) {
    VarEntry* entry = site.Find(context);
    double number = left.re;
    if (IsPlainNumber(right) && entry && entry->kind == VarKind::Number &&
        !g_Hooks.variableChanged &&
        !Failed(ApplyRealOperator(what, number, right.re, context.eval->divRemainder))) {
        entry->number = number;
        return Error::None;
    }
    return CombineIntoNumber(context, target, what, left, right);
}

Error RunCommandOnCalledValue(MacroContext& context, Command command, char letter, Value& result,
                              Cursor stoppedShort) {
    RETURN_IF_FAILED(TakeAsNumber(context, letter, result));
    if (stoppedShort) return Error::TooManyParameters;
    Invocation invocation(context, command);
    invocation.Add(result).letter = letter;
    return ExecCommand(invocation);
}

// The text evaluates the subscript again, after the value, as it does when it stores one.
Error AssignCalledElement(MacroContext& context, Cursor target, Value& result,
                          Cursor stoppedShort) {
    RETURN_IF_FAILED(AssignValue(context, target, result, AssignMode::Convert));
    return stoppedShort ? ExtraBehindValue(context, stoppedShort) : Error::None;
}

// The brackets of a one-line If enclose its parameter list, which takes the value.
Error DecideOnCalledValue(MacroContext& context, Value& result, Cursor stoppedShort, bool& holds) {
    RETURN_IF_FAILED(TakeAsNumber(context, 'b', result));
    if (stoppedShort) return Error::TooManyParameters;
    Invocation invocation(context, Command::If);
    invocation.Add(result).letter = 'b';
    holds = invocation.Bool(0);
    return Error::None;
}

namespace {

// The label of a call's function, if it is still one whose parameters take the arguments.
LabelId FindCalled(CodeRun& run, int k) {
    CodeCall& call = run.code.calls[k];
    const LabelId label = call.function.Find(run.context);
    if (label == kNoEntry || !(*run.context.labels)[label].isFunction) return kNoEntry;
    const std::optional<size_t> parameters =
        ParametersForValues(run.context, label, call.arguments);
    return parameters && *parameters >= size_t(call.arguments) ? label : kNoEntry;
}

// The numbers and texts on the stack from this height up, as the values of a call, and one more.
struct CallValues {
    CallValues(const OperandStack& stack, int from, const Value* more) {
        for (int k = from; k < stack.Height(); ++k) {
            const OperandStack::Slot& slot = stack.At(k);
            new (&at[count++])
                Value(slot.text ? Value::FromText(slot.text) : Value::FromReal(slot.number));
        }
        if (more) new (&at[count++]) Value(*more);
    }
    ~CallValues() {}
    std::span<const Value> Span() const { return {at, count}; }

    union {
        Value at[UserCallSite::kMostArguments];
    };
    size_t count = 0;
};

// What every call step checks before it opens its call: before the statement's first call, that
// no declaration of the run and no shortage of native stack sends it to its text; and that the
// lists of the built-ins around the call fit, as the text's parser would find them.
bool MayOpenCall(const CodeRun& run, int k) {
    if (!run.called && (g_RunHasDeclarations || IsStackNearlyFull())) return false;
    return run.eval.parameterSlots + run.code.calls[k].slotsNeeded <= kMaxParams;
}

// While a call runs, the parameters of the built-ins around it count, as in the text (its
// arguments are bound so too); the line that waits has kept what they were.
CodeEnd OpenForWaitingLine(CodeRun& run, int k, const CallSite& site, Error& error) {
    const int slots = run.code.calls[k].slots;
    run.eval.parameterSlots += slots;
    error = OpenCallForWaitingLine(run.context, site);
    if (Failed(error)) {
        run.eval.parameterSlots -= slots;
        return CodeEnd::Fails;
    }
    run.called = true;
    return CodeEnd::Waits;
}

// The arguments are all on the stack, and nothing but the call itself remains to be checked, so
// that none of them is found again when the statement is taken up.
CodeEnd OpenCallStep(CodeRun& run, int k, Error& error) {
    if (!MayOpenCall(run, k)) return CodeEnd::Declined;
    const LabelId label = FindCalled(run, k);
    if (label == kNoEntry) return CodeEnd::Declined;
    const int below = run.stack.Height() - run.code.calls[k].arguments;
    if (OpenWaitingCallOverNumbers(run.context, label, run.stack, below)) {
        run.stack.DropTo(below);
        run.eval.parameterSlots += run.code.calls[k].slots;
        run.called = true;
        return CodeEnd::Waits;
    }
    const CallValues values(run.stack, below, nullptr);
    run.stack.DropTo(below);
    const CallSite site{
        .function = label, .body = label, .values = values.Span(), .byValues = true};
    return OpenForWaitingLine(run, k, site, error);
}

// The object as the text reads it for a method call, and the method that it finds: under the
// object's own name or one that it has inherited, with parameters that take the arguments.
// Anything else, such as a variable that the text would make, is left to the text.
bool FindMethodStep(CodeRun& run, int k) {
    CodeCall& call = run.code.calls[k];
    const VarEntry* entry = run.code.variables[call.object].Find(run.context);
    if (!entry || entry->kind != VarKind::Number) return false;
    const double object = entry->number;
    if (!run.context.run->objects.Members(object)) return false;
    const std::optional<KnownMethod> method =
        call.methodSite.Find(run.context, object, call.method);
    if (!method) return false;
    const std::optional<size_t> parameters =
        ParametersForValues(run.context, method->body, call.arguments);
    if (!parameters || *parameters < size_t(call.arguments)) return false;
    run.stack.PushNumber(object);
    run.stack.PushNumber(method->called);
    run.stack.PushNumber(method->body);
    return true;
}

// What FindMethod has left below the arguments of its call.
struct FoundMethod {
    FoundMethod(const OperandStack& stack, int below)
        : object(stack.At(below).number),
          function(static_cast<LabelId>(stack.At(below + 1).number)),
          body(static_cast<LabelId>(stack.At(below + 2).number)) {}

    double object;
    LabelId function;
    LabelId body;
};

CodeEnd OpenMethodStep(CodeRun& run, int k, Error& error) {
    if (!MayOpenCall(run, k)) return CodeEnd::Declined;
    const int arguments = run.stack.Height() - run.code.calls[k].arguments;
    const int below = arguments - kFoundMethodSlots;
    const FoundMethod found(run.stack, below);
    const CallValues values(run.stack, arguments, nullptr);
    run.stack.DropTo(below);
    const CallSite site{.function = found.function,
                        .body = found.body,
                        .thisObject = found.object,
                        .values = values.Span(),
                        .byValues = true};
    return OpenForWaitingLine(run, k, site, error);
}

// s op= value, with the number that s held before the value below it. The operands stay where
// they are if it declines.
bool CombineNumber(CodeRun& run, int k) {
    const ElementCombination& combination = run.code.combinations[k];
    VarEntry* entry = FindTarget(run, combination.vector, VarKind::Number);
    double number = run.stack.Below(1).number;
    if (!entry || Failed(ApplyRealOperator(combination.what, number, run.stack.Below(0).number,
                                           run.eval.divRemainder)))
        return false;
    entry->number = number;
    run.stack.DropTo(run.stack.Height() - 2);
    return true;
}

// A statement that calls, run in pieces between its calls. Once a value has gone through the
// text, it holds a statement scope for what the text leaves, as the text path would.
struct CallingRun : CodeRun {
    CallingRun(MacroContext& context, LineCode& code, const CodeRange& range, int base)
        : CodeRun(context, code, base),
          range(range),
          statement(code.callingStatements[range.calling]) {}

    // Ways off the code: the step to go on at, or kEnds with `ended` set.
    static constexpr int kEnds = -1;

    int Fail(Error failure) {
        *error = failure;
        ended = CodeEnd::Fails;
        return kEnds;
    }
    int Push(double number, int next) {
        stack.PushNumber(number);
        return next;
    }
    void HoldScope() {
        if (!scope) scope.emplace(context);
    }

    const CodeRange& range;
    const CallingStatement& statement;
    std::optional<StatementScope> scope;
    CodeEnd ended = CodeEnd::Runs;
    Error* error = nullptr;
};

Error AsOperand(const CodeLevel& level, const Value& value) {
    const bool fits = !level.want.Has(Want::Operand) || value.IsScalar() || value.IsArray();
    return fits ? Error::None : Error::WrongParameterType;
}

// The slot that the step belongs to, the innermost one, or -1.
int SlotOf(const CallingRun& run, int step) {
    int found = -1;
    for (int k = 0; k < std::ssize(run.code.slots); ++k) {
        const CodeSlot& slot = run.code.slots[k];
        if (slot.firstStep > step || step >= slot.endStep) continue;
        if (found < 0 || slot.firstStep > run.code.slots[found].firstStep ||
            (slot.firstStep == run.code.slots[found].firstStep &&
             slot.endStep < run.code.slots[found].endStep))
            found = k;
    }
    return found;
}

int FromText(CallingRun& run, int slot);
int LevelValue(CallingRun& run, int level, Value& value, Cursor stop);
int ParameterValue(CallingRun& run, int k, Value& value, Cursor stop);
int BuiltinFromText(CallingRun& run, int k, const Value* more, Cursor rest);

// The innermost slot that holds slot k, or -1.
int OuterSlot(const CallingRun& run, int k) {
    const CodeSlot& inner = run.code.slots[k];
    int found = -1;
    for (int j = 0; j < std::ssize(run.code.slots); ++j) {
        const CodeSlot& slot = run.code.slots[j];
        if (j == k || slot.firstStep > inner.firstStep || slot.endStep < inner.endStep) continue;
        if (found < 0 || slot.firstStep > run.code.slots[found].firstStep ||
            (slot.firstStep == run.code.slots[found].firstStep &&
             slot.endStep < run.code.slots[found].endStep))
            found = j;
    }
    return found;
}

// The statement ends with its value, as the trees end it.
int Finish(CallingRun& run, Value& value, Cursor stop) {
    const CallingStatement& statement = run.statement;
    const Cursor end = run.code.levels[statement.level].end;
    const Cursor stoppedShort = StopsAt(stop, end) ? nullptr : AfterBlanks(stop);
    run.HoldScope();
    Error& error = *run.error;
    bool holds = true;
    switch (statement.kind) {
        case CallingStatement::Kind::Assign:
            error = AssignCalledValue(run.context, run.code.variables[statement.target],
                                      statement.targetText, value, stoppedShort);
            break;
        case CallingStatement::Kind::Return:
            error = ReturnCalledValue(run.context, value, stoppedShort);
            break;
        case CallingStatement::Kind::If:
            error = DecideOnCalledValue(run.context, value, stoppedShort, holds);
            break;
        case CallingStatement::Kind::Combine: {
            const ElementCombination& combination = run.code.combinations[statement.target];
            Value left = Value::FromReal(run.stack.At(run.base).number);
            error = CombineCalledValue(run.context, run.code.variables[combination.vector],
                                       statement.targetText, combination.what, left, value);
            if (!Failed(error) && stoppedShort) error = ExtraBehindValue(run.context, stoppedShort);
            break;
        }
        case CallingStatement::Kind::AssignElement:
            error = AssignCalledElement(run.context, statement.targetText, value, stoppedShort);
            break;
        case CallingStatement::Kind::Command:
            error = RunCommandOnCalledValue(run.context, statement.command, statement.letter, value,
                                            stoppedShort);
            break;
        case CallingStatement::Kind::AssignMember:
            error = AssignCalledMember(run.context, run.code.members[statement.target],
                                       statement.targetText, value, stoppedShort);
            break;
    }
    run.ended = Failed(error) ? CodeEnd::Fails : holds ? CodeEnd::Runs : CodeEnd::Skipped;
    return CallingRun::kEnds;
}

// A text that is the whole of an argument goes to its call as the text would give it.
bool IsWholeArgument(const CallingRun& run, const CodeLevel& level, const Value& value) {
    if (value.kind != ValueKind::Text || level.hasOperators || level.slot < 0) return false;
    const CodeSlot& slot = run.code.slots[level.slot];
    return slot.isArgument && StopsAt(level.firstEnd, slot.end);
}

// A call whose value a text level joins: its first operand, or a piece of its own.
bool JoinsText(const CallingRun& run, const CodeLevel& level) {
    return level.isText || (level.slot >= 0 && run.code.slots[level.slot].isTextPiece);
}

// The piece `k` has gone through the text, or has a value that the code cannot join: the texts
// before it and the piece are joined as the text path joins them, and the text goes on from `stop`.
int JoinFromText(CallingRun& run, int k, const Value& piece, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    const CodeLevel& level = run.code.levels[slot.owner];
    run.HoldScope();
    // The piece may lie where the joined text goes.
    const std::string right = piece.Text();
    const std::string_view left = run.stack.Below(0).text;
    StrScratch& scratch = run.eval.scratch;
    const size_t scratchStart = scratch.Used();
    const char* joined = scratch.Push(left);
    if (joined) {
        scratch.DropTo(scratch.Used() - 1);
        if (!scratch.Push(right)) joined = nullptr;
    }
    run.stack.DropTo(run.base + slot.height - 1);
    if (!joined) return run.Fail(Error::StringOverflow);
    Value value = Value::FromText(joined);
    Cursor cursor = stop;
    if (const Error error =
            ContinueExpr(run.context, cursor, level.extent, scratchStart, value, level.want);
        Failed(error))
        return run.Fail(error);
    return LevelValue(run, slot.owner, value, cursor);
}

// A piece of a text level has this value, as the text path takes a piece, and the text stopped at
// `stop`: the code joins it if it is a text where planned.
int PieceValue(CallingRun& run, int k, const Value& piece, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    if (StopsAt(stop, slot.end) && piece.kind == ValueKind::Text &&
        run.stack.PushCopy(piece.text, run.TextLimit()))
        return slot.endStep;
    return JoinFromText(run, k, piece, stop);
}

// A text goes on in the code; anything else goes on as the text path would take it: the first
// operand with the rest of its level, a piece as a piece.
int TextCallValue(CallingRun& run, int k, Value& value, size_t scratchStart) {
    const CodeCall& call = run.code.calls[k];
    const CodeLevel& level = run.code.levels[call.level];
    if (!level.isText) {
        if (const Error error = TakeAsTextPiece(value); Failed(error)) return run.Fail(error);
        return PieceValue(run, level.slot, value, level.firstEnd);
    }
    if (value.kind == ValueKind::Text && !value.isAddress &&
        run.stack.PushCopy(value.text, run.TextLimit()))
        return call.step + 1;
    run.HoldScope();
    Cursor stop = level.firstEnd;
    Error& error = *run.error;
    if (Failed(error = ContinueExpr(run.context, stop, level.extent, scratchStart, value,
                                    level.want)) ||
        Failed(error = AsOperand(level, value)))
        return run.Fail(error);
    return LevelValue(run, call.level, value, stop);
}

// The first operand of a level has this value, and the text stopped at `stop`: the code goes on
// at `next` if it is a number where planned, and the text takes the rest of the level otherwise.
int FirstOperandValue(CallingRun& run, int k, Value& value, Cursor stop, size_t scratchStart,
                      int next) {
    const CodeLevel& level = run.code.levels[k];
    const bool isPlanned = StopsAt(stop, level.firstEnd);
    if (IsPlainNumber(value) && isPlanned) return run.Push(value.re, next);
    // A text that ends the statement: nothing is left for the text to join or compare.
    if (!level.hasOperators && value.kind == ValueKind::Text && isPlanned &&
        IsStatementEnd(*AfterBlanks(stop)) && level.extent.place != Place::UserArgument &&
        !level.want.Has(Want::Operand))
        return LevelValue(run, k, value, AfterBlanks(stop));
    run.HoldScope();
    Error& error = *run.error;
    if (Failed(error = ContinueExpr(run.context, stop, level.extent, scratchStart, value,
                                    level.want)) ||
        Failed(error = AsOperand(level, value)))
        return run.Fail(error);
    return LevelValue(run, k, value, stop);
}

// The value of a call, the first operand of its level.
int CallValue(CallingRun& run, int k, Value& value, size_t scratchStart) {
    const CodeCall& call = run.code.calls[k];
    const CodeLevel& level = run.code.levels[call.level];
    if (JoinsText(run, level)) return TextCallValue(run, k, value, scratchStart);
    if (!IsPlainNumber(value) && IsWholeArgument(run, level, value) &&
        run.stack.PushCopy(value.text, run.TextLimit()))
        return call.step + 1;
    return FirstOperandValue(run, call.level, value, level.firstEnd, scratchStart, call.step + 1);
}

// A level in brackets has this value, which the text may have stopped short of its end: as the
// text goes on behind brackets, the closing one must follow.
int BracketValue(CallingRun& run, int k, Value& value, Cursor stop) {
    const CodeLevel& inner = run.code.levels[k];
    Cursor at = run.code.levels[inner.bracketOf].firstEnd;
    if (!StopsAt(stop, inner.end)) {
        if (value.kind == ValueKind::Undefined) {
            at = stop;
        } else if (*AfterBlanks(stop) != ')') {
            return run.Fail(Error::BadBracket);
        } else {
            at = AfterBlanks(stop) + 1;
        }
    }
    return FirstOperandValue(run, inner.bracketOf, value, at, run.scratchUsed, inner.behind);
}

// The call runs here, in a main loop of its own, with the arguments on the stack and `more`,
// and those behind them from the text.
int CallInPlace(CallingRun& run, int k, const Value* more, Cursor rest) {
    const CodeCall& call = run.code.calls[k];
    const int arguments = run.base + call.height;
    int below = arguments;
    CallSite site{.textBehindValues = rest, .byValues = true};
    if (call.object >= 0) {
        // The object and its method were found before the arguments, as the text finds them.
        below -= kFoundMethodSlots;
        const FoundMethod found(run.stack, below);
        site.function = found.function;
        site.body = found.body;
        site.thisObject = found.object;
    } else if (const LabelId label = FindCalled(run, k); label != kNoEntry) {
        site.function = site.body = label;
    } else {
        // No longer such a call: the text reads what it stands in.
        const int outer = SlotOf(run, call.step);
        if (outer >= 0) return FromText(run, outer);
        run.ended = CodeEnd::Declined;
        return CallingRun::kEnds;
    }
    run.HoldScope();
    // The texts of the values stay in the room until the call has bound them: the arguments
    // behind them may call too.
    const CallValues values(run.stack, arguments, more);
    const size_t scratchUsed = run.eval.scratch.Used();
    site.values = values.Span();
    Value value;
    run.eval.parameterSlots += call.slots;
    const Error error = CallForValue(run.context, site, value);
    run.eval.parameterSlots -= call.slots;
    run.stack.DropTo(below);
    if (Failed(error)) return run.Fail(error);
    KeepOnlyResult(run.eval.scratch, scratchUsed, value);
    return CallValue(run, k, value, scratchUsed);
}

int ApplyOperator(CallingRun& run, int k, Value& left, Value& right, bool isPlanned, Cursor stop);

// The right operand of an operator has this value, and the text stopped at `stop`.
int OperandValue(CallingRun& run, int k, Value& right, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    if (right.kind == ValueKind::Empty) return run.Fail(Error::NotEnoughParameters);
    const bool isPlanned = StopsAt(stop, slot.end);
    if (IsPlainNumber(right) && isPlanned) return run.Push(right.re, slot.endStep);
    Value left = Value::FromReal(run.stack.PopNumber());
    return ApplyOperator(run, k, left, right, isPlanned, stop);
}

// The operator of the slot over its two operands, as the text applies it.
int ApplyOperator(CallingRun& run, int k, Value& left, Value& right, bool isPlanned, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    Error& error = *run.error;
    if (Failed(error = left.Refresh()) ||
        Failed(error = ApplyExtBinaryOp(run.context, slot.what, left, right)))
        return run.Fail(error);
    if (IsPlainNumber(left) && isPlanned) return run.Push(left.re, slot.endStep + 1);
    const CodeLevel& level = run.code.levels[slot.owner];
    run.HoldScope();
    if (Failed(error = ContinueOperators(run.context, stop, level.extent, left)) ||
        Failed(error = AsOperand(level, left)))
        return run.Fail(error);
    return LevelValue(run, slot.owner, left, stop);
}

// An argument has this value: the call goes on from the code if it is a number where planned,
// and otherwise runs here.
int ArgumentValue(CallingRun& run, int k, Value& value, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    const bool isPlanned = StopsAt(stop, slot.end);
    if (isPlanned && IsPlainNumber(value)) return run.Push(value.re, slot.endStep);
    const bool isLast = slot.endStep == run.code.calls[slot.owner].step;
    Cursor rest = nullptr;
    if (!isPlanned || !isLast) {
        rest = AfterBlanks(isPlanned ? slot.end : stop);
        Accept(rest, ',');
    }
    return CallInPlace(run, slot.owner, &value, rest);
}

// A level has this value: it goes to the slot that the level fills.
int LevelValue(CallingRun& run, int level, Value& value, Cursor stop) {
    if (run.code.levels[level].bracketOf >= 0) return BracketValue(run, level, value, stop);
    const int slot = run.code.levels[level].slot;
    if (slot < 0) return Finish(run, value, stop);
    if (run.code.slots[slot].isParameter) return ParameterValue(run, slot, value, stop);
    return run.code.slots[slot].isArgument ? ArgumentValue(run, slot, value, stop)
                                           : OperandValue(run, slot, value, stop);
}

// The built-in runs with the parameters on the stack, `more`, and from `rest` on those that the
// text reads, as the parameter parser reads them; its value is the first operand of its level.
int BuiltinFromText(CallingRun& run, int k, const Value* more, Cursor rest) {
    const CodeBuiltin& builtin = run.code.builtins[k];
    const InvocationSite& site = run.code.invocations[builtin.site];
    run.HoldScope();
    const size_t scratchStart = run.eval.scratch.Used();
    Invocation invocation(run.context, site.command);
    const int from = run.base + builtin.height;
    for (int p = from; p < run.stack.Height(); ++p) {
        invocation.Add(Value::FromReal(run.stack.At(p).number)).letter =
            site.parameters[p - from].letter;
    }
    if (more) invocation.Add(*more).letter = site.parameters[invocation.Count() - 1].letter;
    run.stack.DropTo(from);
    int& slots = run.eval.parameterSlots;
    const int before = slots;
    slots = before + site.slotsBefore + invocation.Count();
    Cursor cursor = rest ? rest : builtin.end;
    Error& error = *run.error;
    error = ParseRestOfParams(invocation, cursor, *builtin.signature, builtin.close);
    slots = before;
    if (Failed(error) || Failed(error = EvalFunction(invocation))) return run.Fail(error);
    Value value = invocation.result;
    KeepOnlyResult(run.eval.scratch, scratchStart, value);
    return FirstOperandValue(run, builtin.level, value, run.code.levels[builtin.level].firstEnd,
                             scratchStart, builtin.step + 1);
}

// A parameter of a built-in has this value: the code goes on if it is a number where planned,
// and otherwise the parameter is taken as the parameter parser takes it, and the text reads
// those behind it.
int ParameterValue(CallingRun& run, int k, Value& value, Cursor stop) {
    const CodeSlot& slot = run.code.slots[k];
    const bool isPlanned = StopsAt(stop, slot.end);
    if (isPlanned && IsPlainNumber(value)) return run.Push(value.re, slot.endStep);
    const CodeBuiltin& builtin = run.code.builtins[slot.owner];
    const int taken = slot.height - builtin.height;
    const SignatureSlot& parameter = (*builtin.signature)[static_cast<size_t>(taken)];
    Error& error = *run.error;
    if (parameter.isAnyKind && value.kind == ValueKind::Undefined)
        return run.Fail(Error::WrongParameterType);
    if (!parameter.isAnyKind && Failed(error = TakeAsNumber(run.context, parameter.letter, value)))
        return run.Fail(error);
    run.stack.DropTo(run.base + slot.height);
    return BuiltinFromText(run, slot.owner, &value, isPlanned ? slot.end : AfterBlanks(stop));
}

// The slot's steps are left to the text: an operand is evaluated from it where it stands, an
// argument with those behind it, as the call reads them.
int FromText(CallingRun& run, int k) {
    const CodeSlot& slot = run.code.slots[k];
    run.stack.DropTo(run.base + slot.height);
    if (slot.isTextPiece) {
        run.HoldScope();
        Value piece;
        Cursor stop = slot.start;
        if (const Error error = EvalStringPiece(run.context, stop, piece); Failed(error))
            return run.Fail(error);
        return PieceValue(run, k, piece, stop);
    }
    if (slot.isArgument) return CallInPlace(run, slot.owner, nullptr, slot.start);
    if (slot.isParameter) {
        const int taken = slot.height - run.code.builtins[slot.owner].height;
        // Before its first parameter nothing of the built-in has happened: the text reads what
        // it stands in, as it reads an operand whose tree declines.
        if (taken == 0) {
            const int outer = OuterSlot(run, k);
            if (outer >= 0) return FromText(run, outer);
            run.ended = CodeEnd::Declined;
            return CallingRun::kEnds;
        }
        return BuiltinFromText(run, slot.owner, nullptr, AfterBlanks(slot.start));
    }
    run.HoldScope();
    Value value;
    Cursor stop = slot.start;
    if (const Error error = EvalOperand(run.context, stop, slot.extent, value); Failed(error))
        return run.Fail(error);
    return OperandValue(run, k, value, stop);
}

// The piece of a text level that the Join at `step` joins, or -1.
int JoinedPiece(const CallingRun& run, int step) {
    if (run.code.steps[step].op != CodeOp::Join) return -1;
    for (int k = 0; k < std::ssize(run.code.slots); ++k) {
        if (run.code.slots[k].isTextPiece && run.code.slots[k].endStep == step) return k;
    }
    return -1;
}

// A step has declined after a call has begun. The statement's last step stores, returns or decides
// on the value, which is then the one operand left.
int Recover(CallingRun& run, int step) {
    const CallingStatement& statement = run.statement;
    if (step >= statement.tail) {
        const OperandStack::Slot& last = run.stack.At(run.base + statement.valueAt);
        Value value = last.text ? Value::FromText(last.text) : Value::FromReal(last.number);
        return Finish(run, value, run.code.levels[statement.level].end);
    }
    if (run.code.steps[step].op == CodeOp::Builtin) {
        // The built-in failed or gave what the code cannot hold: the text's road takes it.
        for (int k = 0; k < std::ssize(run.code.builtins); ++k) {
            if (run.code.builtins[k].step == step) return BuiltinFromText(run, k, nullptr, nullptr);
        }
    }
    if (run.code.steps[step].op == CodeOp::Arithmetic) {
        // An operator that the text applies, over the operands that the step has left.
        for (int k = 0; k < std::ssize(run.code.slots); ++k) {
            const CodeSlot& slot = run.code.slots[k];
            if (slot.isArgument || slot.endStep != step) continue;
            Value right = Value::FromReal(run.stack.PopNumber());
            Value left = Value::FromReal(run.stack.PopNumber());
            return ApplyOperator(run, k, left, right, true, slot.end);
        }
    }
    if (const int piece = JoinedPiece(run, step); piece >= 0) {
        // The joined text does not fit the room: the text path joins it.
        const Value right = Value::FromText(run.stack.Below(0).text);
        run.stack.DropTo(run.stack.Height() - 1);
        return JoinFromText(run, piece, right, run.code.slots[piece].end);
    }
    if (const int slot = SlotOf(run, step); slot >= 0) return FromText(run, slot);
    // As the trees would, the statement goes to its text.
    run.ended = CodeEnd::Declined;
    return CallingRun::kEnds;
}

// A step that fails ends the statement with its error, and its scope is not ended then.
CodeEnd EndCalling(CallingRun& run) {
    Error& error = *run.error;
    if (run.ended == CodeEnd::Runs && Failed(error)) return CodeEnd::Fails;
    if (run.ended != CodeEnd::Runs && run.ended != CodeEnd::Skipped) return run.ended;
    error = run.scope ? EndStatement(run.context, *run.scope) : KeepRoomForVariables(run.context);
    return Failed(error) ? CodeEnd::Fails : run.ended;
}

// Runs the steps from `next` on, and ends the statement as the text would.
CodeEnd RunCalling(CallingRun& run, int next, CodeWait& wait) {
    const int last = run.range.end - 1;
    const CallingStatement& statement = run.statement;
    while (next != CallingRun::kEnds && next <= last) {
        // A NaN may be a handle, which only the text path stores.
        if (next == statement.tail && !run.stack.At(run.base + statement.valueAt).text &&
            run.stack.At(run.base + statement.valueAt).number !=
                run.stack.At(run.base + statement.valueAt).number) {
            Value value = Value::FromReal(run.stack.At(run.base + statement.valueAt).number);
            next = Finish(run, value, run.code.levels[run.statement.level].end);
            break;
        }
        const CodeEnd ended = Step(run, run.code.steps[next], *run.error);
        if (ended == CodeEnd::Runs) {
            ++next;
        } else if (ended == CodeEnd::Waits) {
            wait = {next + 1, run.base, run.stack.Height()};
            run.waits = true;
            run.stack.LeaveBlockToWaitingLine();
            return CodeEnd::Waits;
        } else if (ended == CodeEnd::Declined && run.called) {
            next = Recover(run, next);
        } else {
            run.ended = ended;
            break;
        }
    }
    const CodeEnd end = EndCalling(run);
    if (statement.command == Command::Loop)
        *run.error = PassOverFailedLoop(run.context, *run.error);
    return end;
}

// `s = F(x)`, where F has returned a text and s holds one: the record's text is copied into the
// variable, as the finish of the statement would copy it, but without a copy of its own in between.
bool StoresReturnedText(CallingRun& run, int next, ReturnedValue& returned) {
    const CallingStatement& statement = run.statement;
    const CodeLevel& level = run.code.levels[statement.level];
    const bool isWholeValue =
        statement.kind == CallingStatement::Kind::Assign && next == run.range.end - 1 &&
        !level.hasOperators && level.extent.place != Place::UserArgument &&
        !level.want.Has(Want::Operand) && IsStatementEnd(*AfterBlanks(level.firstEnd)) &&
        StopsAt(AfterBlanks(level.firstEnd), level.end);
    const bool isText = returned.argumentError == Error::None &&
                        returned.value.kind == ValueKind::Text && !returned.block &&
                        !returned.ownsObject;
    if (!isWholeValue || !isText || !FindTarget(run, statement.target, VarKind::String))
        return false;
    returned.value = Value::FromReal(0);
    *run.error = run.code.variables[statement.target].Variable(run.context).SetText(returned.text);
    if (Failed(*run.error)) run.ended = CodeEnd::Fails;
    return true;
}

}  // namespace

CodeEnd RunCallingCode(MacroContext& context, LineCode& code, const CodeRange& range,
                       CodeWait& wait, Error& error) {
    CallingRun run(context, code, range, context.eval->operands.Height());
    run.error = &error;
    // The text would take the parameter list of a command before its value.
    if (run.statement.kind == CallingStatement::Kind::Command &&
        run.eval.parameterSlots >= kMaxParams)
        return CodeEnd::Declined;
    run.stack.MakeRoomFor(range.mostSlots);
    return RunCalling(run, range.start, wait);
}

CodeEnd ResumeCallingCode(MacroContext& context, LineCode& code, const CodeRange& range,
                          const WaitingLine& waiting, ReturnedValue& returned, CodeWait& wait,
                          Error& error) {
    CallingRun run(context, code, range, waiting.stackBase);
    run.error = &error;
    run.called = true;
    // The operands of a waiting line stay until it is taken up or dropped.
    if (run.stack.Height() < waiting.stackHeight) return CodeEnd::Fails;
    run.stack.DropTo(waiting.stackHeight);
    const int call = code.steps[waiting.codeStep - 1].operand;
    if (returned.argumentError == Error::None && IsPlainNumber(returned.value) &&
        !returned.ownsObject && !returned.block &&
        !JoinsText(run, code.levels[code.calls[call].level])) {
        run.stack.PushNumber(std::exchange(returned.value, Value::FromReal(0)).re);
        return RunCalling(run, waiting.codeStep, wait);
    }
    if (StoresReturnedText(run, waiting.codeStep, returned))
        return RunCalling(run, run.range.end, wait);
    run.HoldScope();
    const size_t scratchStart = run.eval.scratch.Used();
    Value value;
    if (Failed(error = TakeReturnedValue(context, returned, value))) {
        if (run.statement.command == Command::Loop) error = PassOverFailedLoop(context, error);
        return CodeEnd::Fails;
    }
    return RunCalling(run, CallValue(run, call, value, scratchStart), wait);
}

// A planned statement that calls none of the macro's own functions, compiled once into steps over
// the thread's operand stack (values/operand_stack.h). See docs/architecture.md, "Compiled lines".
//
// The trees of tree_builder.h are the one reading of the grammar; a statement that needs no call
// has its trees written into code (WriteCode) when the line is planned, and the trees go. A step
// that finds a variable of another kind, a NaN, an index out of range or a built-in that fails
// declines: nothing has happened yet, and the statement runs from its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interp/cache/name_sites.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/expressions/number_format.h"
#include "interp/parse/expressions/operators.h"
#include "interp/parse/expressions/string_expression.h"

class Signature;
struct ReturnedValue;
struct WaitingLine;

enum class CodeOp : uint8_t {
    Number,          // pushes numbers[operand]
    Text,            // pushes texts[operand]
    ReadNumber,      // pushes the number in variables[operand]
    ReadText,        // pushes the text in variables[operand]
    ReadElement,     // pushes an element of the vector variables[operand]: see ElementStep
    SystemVariable,  // pushes systemVariables[operand], with the popped number if `small`
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Arithmetic,      // operators[operand], which declines where it fails
    CompareTexts,    // comparisons[operand] of the two texts on top
    Format,          // the number on top as text, by formats[operand]
    Join,            // the top `operand` texts as one
    Builtin,         // invocations[operand], a pure built-in, which leaves its number
    Command,         // invocations[operand], a command
    StoreNumber,     // pops into variables[operand]
    StoreText,       // pops into variables[operand]
    AppendText,      // pops and appends to variables[operand]
    StoreElement,    // stores into an element of the vector variables[operand]: see ElementStep
    CombineElement,  // pops an operand and an index; combinations[operand]
    ReturnNumber,    // pops the function's value
    JumpUnless,      // pops a condition; if false, skips the rest of the line
    EndLoop,
    LeaveLoop,      // pops a condition; if true, BreakLoop, or Continue if `small`
    Call,           // calls[operand] with its arguments on top: opens the call, and the line waits
    ReadMember,     // pushes the number in members[operand]
    StoreMember,    // pops into members[operand]
    FindMethod,     // calls[operand]'s object and method: pushes the handle, the label and the body
    CallMethod,     // the same as Call, for the object and method found below the arguments
    ReturnText,     // pops a text and returns it; if `small`, returns variables[operand] as itself
    KeepText,       // copies the text on top into the room, where a call behind it cannot change it
    CombineNumber,  // pops an operand and a left one; combinations[operand] into its variable
};

// Where the operators of the first kind above find their right operand: on the stack, or in the
// number or the variable that the step names, which saves the step that would push it.
enum class OperandFrom : uint8_t { Stack, Constant, Variable };

// A step keeps the sources of its two operands in its `small`: the first (an operator's right
// operand, an element's index) in the low bits, the second (an operator's left operand, the value
// that an element takes) above them.
constexpr int kSecondSourceShift = 2;
constexpr uint8_t kFirstSourceMask = (1 << kSecondSourceShift) - 1;
constexpr uint8_t Sources(OperandFrom first, OperandFrom second) {
    return uint8_t(first) | uint8_t(second) << kSecondSourceShift;
}
constexpr OperandFrom FirstSource(uint8_t small) { return OperandFrom(small & kFirstSourceMask); }
constexpr OperandFrom SecondSource(uint8_t small) {
    return OperandFrom(small >> kSecondSourceShift);
}

// What such an operator does with its value: pushes it, stores it into variables[target] as
// StoreNumber would, or (a comparison) decides a one-line If as JumpUnless would. The two
// steps that it saves are the most common ones behind it.
// A comparison may also decide BreakLoop or Continue, whose arity is then its target.
enum class ResultTo : uint8_t { Stack, Variable, Decision, Break, Continue };

// ReadElement and StoreElement find the index (`small` bits 0-1, `target`), and the value that
// StoreElement stores (bits 2-3, `left`), as an operator finds its operands. On the stack, the
// value lies below the index.

struct CodeStep {
    CodeOp op;
    uint8_t small = 0;  // For an operator: where its right operand is, and its left one above it.
    ResultTo result = ResultTo::Stack;
    int32_t operand = 0;
    int32_t left = 0;    // The constant or variable of an operator's left operand.
    int32_t target = 0;  // The variable that takes an operator's value.
};

// The parameters of a built-in or a command: those on the stack, and strings or plain vectors
// that are passed as themselves.
struct InvocationSite {
    struct Parameter {
        char letter;
        int variable = -1;  // Into LineCode::variables; -1 for a value from the stack.
    };
    Command command;
    int slotsBefore;  // Taken by the parameter lists around it, which the text would have open.
    int onStack = 0;
    std::vector<Parameter> parameters;
};

struct ElementCombination {
    int vector;
    Operator what;
};

// The steps from `start` on, up to `end`, which leave the stack as they found it.
struct CodeRange {
    int start = 0;
    int end = 0;
    int mostSlots = 0;
    int calling = -1;  // Into LineCode::callingStatements, for a statement that calls.
};

// A statement that calls the macro's own functions keeps the shape of its expression beside its
// steps, for what happens after a call has begun and a step then declines: nothing may be
// evaluated twice, so the operand that the step belongs to is read from its text where it stands,
// and a value that is no plain number takes the rest of its level to the text, as the text path
// would go on from there (see docs/architecture.md, "Compiled lines").
//
// A level: a first operand and the operators behind it, as CallTree has it.
struct CodeLevel {
    ExpressionExtent extent{Place::Statement};
    Flags<Want> want;
    Cursor firstEnd = nullptr;
    Cursor end = nullptr;
    bool hasOperators = false;
    int slot = -1;        // The slot that the level fills, or -1 for the statement's value.
    int bracketOf = -1;   // The level whose first operand it is, in brackets, instead;
    int behind = 0;       // then the step behind its code.
    bool isText = false;  // Its operands are texts, joined by +.
};

// An extent of steps that leaves one number: the right operand of a level's operator, or an
// argument of a call.
struct CodeSlot {
    bool isArgument = false;
    bool isParameter = false;  // Of a built-in: then `owner` is into LineCode::builtins.
    int owner = 0;  // The level whose operator takes it, or the call whose argument it is.
    ExpressionExtent extent{Place::Statement};  // Of an operand.
    Operator what;                              // Of an operand.
    Cursor start = nullptr;
    Cursor end = nullptr;
    int firstStep = 0;
    int endStep = 0;           // The operator, or the next argument's first step or the Call.
    int height = 0;            // Of the stack at the first step, above the statement's base.
    bool isTextPiece = false;  // A text joined to the texts of its level before it.
};

// A call of the macro's own function, whose arguments are numbers, and the first operand of
// its level.
struct CodeCall {
    LabelSite function;
    int arguments = 0;
    int level = 0;
    int step = 0;
    int height = 0;       // Of the stack below the arguments, above the statement's base.
    int slots = 0;        // The parameters of built-ins around it, which count while it runs,
    int slotsNeeded = 0;  // and the most that their lists take, which must fit before it.
    // Of a method: the variable of the object, into LineCode::variables, and the method's name.
    // What FindMethod finds lies in the kFoundMethodSlots below the arguments.
    int object = -1;
    std::string_view method;
    MethodSite methodSite;
};
constexpr int kFoundMethodSlots = 3;

// A built-in whose parameters call, the first operand of its level: the parameters lie on the
// stack from `height` on, one a number each, and the Builtin step takes them.
struct CodeBuiltin {
    int site = 0;  // Into LineCode::invocations.
    int level = 0;
    int step = 0;
    int height = 0;
    const Signature* signature = nullptr;
    Cursor close = nullptr;
    Cursor end = nullptr;
};

// What a calling statement does with its value. From the step `tail` on, its steps do that, with
// the value at `valueAt` above the statement's base: a step there that declines after a call
// leaves the value to the finish, which takes the text's road.
struct CallingStatement {
    enum class Kind : uint8_t {
        Assign,
        Return,
        If,
        Combine,
        AssignElement,
        Command,
        AssignMember
    } kind;
    int target = -1;  // The variable of an assignment, the combination of s op=, or a member,
    Cursor targetText = nullptr;  // as the text names it.
    int level = 0;
    int tail = 0;
    int valueAt = 0;                  // 1 for s op= value, whose left operand lies below the value.
    Command command = Command::None;  // A command of one number, with the letter of its parameter.
    char letter = 0;
};

class LineCode {
public:
    std::vector<CodeStep> steps;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<VariableSite> variables;
    std::vector<MemberSite> members;
    std::vector<SysVar> systemVariables;
    std::vector<Operator> operators;
    std::vector<StringComparison> comparisons;
    std::vector<NumberFormat> formats;
    std::vector<InvocationSite> invocations;
    std::vector<ElementCombination> combinations;
    std::vector<CodeLevel> levels;
    std::vector<CodeSlot> slots;
    std::vector<CodeCall> calls;
    std::vector<CallingStatement> callingStatements;
    std::vector<CodeBuiltin> builtins;
};

// Writes the code of one statement.
class CodeWriter {
public:
    explicit CodeWriter(LineCode& code) : code_(code), start_(Here()) {}

    int Here() const { return static_cast<int>(code_.steps.size()); }
    int Height() const { return height_; }
    LineCode& Code() { return code_; }
    // The parameters of the invocations that are open, as the text would count them.
    int Slots() const { return slots_; }

    // `effect` is what the step does to the height of the stack.
    void Add(CodeOp op, int effect, int32_t operand = 0, uint8_t small = 0);

    // An operator of the first kind, whose operands may be constants or variables (`Leaf`),
    // else on the stack.
    struct Leaf {
        const std::optional<double>* constant = nullptr;
        const VariableSite* variable = nullptr;
    };
    void AddOperator(CodeOp op, Leaf left, Leaf right);

    // StoreNumber into the variable, and JumpUnless: folded into the operator before them where
    // it computes their operand.
    void StoreNumber(std::string_view name);
    void JumpUnless();
    // BreakLoop, or Continue, over the condition that the last step computes, folded likewise.
    void LeaveLoop(int arity, bool continues);

    // v[index], read or stored in one step; the index and the value as RealTree::WriteOperand
    // leaves them.
    void ReadElement(int vector, Leaf index);
    void StoreElement(int vector, Leaf index, Leaf value);

    int Number(double value);
    int Text(std::string_view text);
    int Variable(std::string_view name);
    int Member(const MemberSite& member);
    int SystemVariable(SysVar variable);
    int Operator(::Operator what);
    int Comparison(StringComparison compare);
    int Format(const NumberFormat& format);
    int Combination(int vector, ::Operator what);

    // A slot whose steps are written from here on (its first step and height are filled in), and
    // its end once they are.
    int OpenSlot(CodeSlot slot);
    void CloseSlot(int slot) { code_.slots[slot].endStep = Here(); }

    // A built-in or a command. Its parameters are written between the two, each followed by
    // AddParameter; a built-in in a parameter counts those before it as slots that are taken.
    int OpenInvocation(Command command);
    void AddParameter(int site, char letter, int variable = -1);
    void CloseInvocation(int site, CodeOp op);

    // The jump's target becomes the step behind the last one written.
    void LandJumpHere(int jump) { code_.steps[jump].operand = Here(); }

    CodeRange Range() const { return {start_, Here(), mostSlots_}; }

    // The statement's expression opens calls: its end is what `statement` says.
    CodeRange CallingRange(CallingStatement statement);

private:
    // The operator that the statement's last step is, if it still pushes its value.
    CodeStep* LastOperator();
    // Where a step finds an operand: on the stack, or in the constant or variable `index`.
    OperandFrom Source(Leaf leaf, int32_t& index);

    LineCode& code_;
    const int start_;
    int height_ = 0;
    int mostSlots_ = 0;
    int slots_ = 0;
};

// What becomes of the statement's line. `Fails` ends it with the error; `Waits` leaves it
// waiting for the call that its code has opened.
enum class CodeEnd { Runs, Skipped, Declined, Fails, Waits };

// Runs one statement's code. A step that fails leaves its error in `error`.
CodeEnd RunLineCode(MacroContext& context, LineCode& code, const CodeRange& range, Error& error);

// Where a statement's code goes on once the call that it waits for has returned: the step behind
// the Call, and the heights of the stack at the statement's start and below the call's arguments.
struct CodeWait {
    int step = -1;
    int base = 0;
    int height = 0;
};

// Runs the code of a statement that calls. If it waits, `wait` says where it goes on.
CodeEnd RunCallingCode(MacroContext& context, LineCode& code, const CodeRange& range,
                       CodeWait& wait, Error& error);

// Goes on with such a statement once the call that it waited for has returned.
CodeEnd ResumeCallingCode(MacroContext& context, LineCode& code, const CodeRange& range,
                          const WaitingLine& waiting, ReturnedValue& returned, CodeWait& wait,
                          Error& error);

// What a statement that calls does with its value once the value has gone through the text, or
// is no plain number. `stoppedShort` is where the text stopped short of the statement's end.
Error AssignCalledValue(MacroContext& context, VariableSite& site, Cursor target, Value& result,
                        Cursor stoppedShort);
Error ReturnCalledValue(MacroContext& context, Value& result, Cursor stoppedShort);
Error DecideOnCalledValue(MacroContext& context, Value& result, Cursor stoppedShort, bool& holds);
// s op= value, with the number that s held before the value.
Error CombineCalledValue(MacroContext& context, VariableSite& site, Cursor target, Operator what,
                         Value& left, Value& right);
// A command of one number, as if its parameter had been read from the text.
Error RunCommandOnCalledValue(MacroContext& context, Command command, char letter, Value& result,
                              Cursor stoppedShort);
// v[index] = value, where the value went through the text.
Error AssignCalledElement(MacroContext& context, Cursor target, Value& result, Cursor stoppedShort);

// The variable has taken the value, and then the text behind it is found to be too much.
Error ExtraBehindValue(MacroContext& context, Cursor stoppedShort);

// Return value, as its handler runs it.
Error ExecReturn(MacroContext& context, const Value& value);

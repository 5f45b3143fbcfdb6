// Expressions that call the macro's own functions, as trees. See README.md in this folder.
//
// A call cannot be taken back, so such a tree may decline only until the first call has begun.
// It is evaluated as EvalExpr reads the text, one level of operators after the other. Whatever
// declines after the first call is evaluated from its text, where it stands, and a value that is
// no plain number hands the rest of its level to the evaluator, which goes on from where the text
// stopped. A line may wait for the calls of its trees: see run/calls/call_record.h.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "interp/cache/expression_tree.h"
#include "interp/parse/expressions/expression.h"
#include "interp/values/signature.h"

class CallTree;
using CallTreePtr = std::unique_ptr<CallTree>;

// name(arguments), where name is a function of the macro and each argument a number, a text, or
// an expression that calls functions of the macro itself, as in `Tak(Tak(x - 1, y, z), ...)`. Or
// object.method(arguments), where the object is a plain name's: the function and its `this` are
// found when it is called, as the text finds them.
class UserCallSite {
public:
    struct Parameter {
        RealTreePtr real;  // One of the three.
        TextTreePtr text;
        CallTreePtr calls;
        Cursor start = nullptr;
        Cursor end = nullptr;
    };

    UserCallSite(std::string_view name, std::vector<Parameter> arguments);
    UserCallSite(std::string_view object, std::string_view method,
                 std::vector<Parameter> arguments);

    // Declines if it is no longer such a call, or an argument declines before anything of the
    // call has happened. Once an argument has called, one that declines and those behind it are
    // read from their text.
    Error Eval(TreeRun& run, Value& value);

    static constexpr size_t kMostArguments = 8;

    // Whether it can be code: a plain call whose arguments are numbers, texts, or calls that can
    // be code too, of a function whose parameters are known and take them all by value. A text
    // with a call behind it is copied into the operand stack's room (KeepText).
    bool CanWriteCode(MacroContext& context);

    // Its arguments, and the Call that leaves its value, as the first operand of `level`.
    void WriteCode(CodeWriter& code, int level);

private:
    // Set only as far as there are arguments.
    union Values {
        Values() {}
        ~Values() {}
        Value at[kMostArguments];
    };

    // What the call reaches: the label called, the function whose lines run, and the object.
    struct Callee {
        LabelId function = kNoEntry;
        LabelId body = kNoEntry;
        double object = 0;
    };

    // False if it is no longer a call of a function whose parameters are known.
    bool FindCallee(TreeRun& run, Callee& callee);
    bool FindMethod(TreeRun& run, Callee& callee);

    // False where the text takes over from this argument on, or from `stop`, or the line waits.
    bool Take(TreeRun& run, Parameter& parameter, Value& value, Cursor& stop, Error& error);

    // How far the arguments have been found: all of them; those before the one from which the
    // text takes over; or none that count, since an error or a wait has ended the statement, or
    // the site declines before anything has happened.
    enum class Found { All, UpToText, Nothing };
    Found TakeArguments(TreeRun& run, Values& values, size_t count, bool hasCalled, size_t& taken,
                        Cursor& rest, Error& error);
    Error Open(TreeRun& run, const Callee& callee, const Values& values, size_t count, Cursor rest,
               Value& value);

    LabelSite function_;                  // Of a plain call;
    std::optional<VariableSite> object_;  // of a method, with
    std::string_view method_;
    std::vector<Parameter> arguments_;
    bool argumentsCall_ = false;  // Then every argument goes on the tape as it is found.
};

// The parameters of a built-in, where some of the numbers call functions of the macro: each is
// evaluated in its turn, and may make the line wait. What comes after the first parameter is read
// from the text, as the parameter parser reads it, if a tree declines or a value that went through
// the text stops it short. No text or variable stands before the last call, so that none is held
// while a call runs.
class CallingParameters {
public:
    struct Parameter {
        Argument tree;      // A number, a text or a variable, or
        CallTreePtr calls;  // a number that calls.
        bool isAnyKind = false;
        Cursor start = nullptr;
        Cursor end = nullptr;
    };

    // Adds them to the call, as ParseParams at Place::Statement would. Declines only if nothing has
    // happened. While a call that it has opened runs, the parameter slots count the parameters
    // before it, as they do while the text path runs the call.
    Error Eval(TreeRun& run, Invocation& invocation);

    std::vector<Parameter> parameters;
    const Signature* signature = nullptr;
    Cursor close = nullptr;  // Of brackets that enclose them.
    Cursor end = nullptr;

private:
    // False where the text takes over, from `cursor`, or the parameters end for now.
    bool Take(TreeRun& run, Parameter& parameter, Invocation& invocation, Cursor& cursor,
              Error& error);
};

// name(parameters), where name is a built-in that the real trees take, and some parameters call.
class BuiltinCallSite {
public:
    BuiltinCallSite(Command function, CallingParameters parameters)
        : function_(function), parameters_(std::move(parameters)) {}

    // It is not on the tape: having no side effects, it is evaluated again from its parameters
    // when the line is taken up again.
    Error Eval(TreeRun& run, Value& value);

    // Whether it can be code: each parameter a number, or calls that can be code.
    bool CanWriteCode(MacroContext& context);
    // Its parameters, and the Builtin step that leaves its value, as the first operand of `level`.
    void WriteCode(CodeWriter& code, int level);

private:
    Command function_;
    CallingParameters parameters_;
};

// One level of an expression: its first operand, and the operators behind it that bind within
// its extent, each with the operand to its right.
class CallTree {
public:
    // As EvalExpr with this level's extent would give it, and where that would have stopped: at
    // `end`, unless a value that went through the text stopped it sooner. If it declines, nothing
    // has happened.
    Error Eval(TreeRun& run, Value& value, Cursor& stop);

    struct Operand {
        RealTreePtr real;                 // One of the two.
        std::unique_ptr<CallTree> calls;  // The level to the right of an operator.
        Cursor start;
        Cursor end;

        // Evaluated from its text if its tree declines.
        Error Eval(TreeRun& run, ExpressionExtent extent, Value& value, Cursor& stop);
    };
    struct Step {
        Operator what;
        Precedence precedence;
        Operand right;
    };

    // Whether it can be code: its operands are real trees or calls that can be code.
    bool CanWriteCode(MacroContext& context);

    // Code that leaves its number on the stack. `slot` is the one it fills, or -1 for the
    // statement's value. Gives its level.
    int WriteCode(CodeWriter& code, int slot);

    ExpressionExtent extent;
    Flags<Want> want;
    std::unique_ptr<UserCallSite> call;        // The first operand, or
    std::unique_ptr<BuiltinCallSite> builtin;  // this one, or
    RealTreePtr first;                         // this one, or
    std::unique_ptr<CallTree> bracketed;       // a level in brackets.
    Cursor firstEnd = nullptr;
    std::vector<Step> steps;
    Cursor end = nullptr;

    // A level of texts joined by +, some of which are calls of the macro's own functions, as in
    // `"item " + Name(k) + ";"`. Such a level is only ever code: it has no first operand and no
    // steps above, and the planner drops it where it cannot be code.
    struct TextPiece {
        TextTreePtr text;                    // One of the two.
        std::unique_ptr<UserCallSite> call;  // Expected to return a text.
        Cursor start = nullptr;
        Cursor end = nullptr;
    };
    std::vector<TextPiece> pieces;

private:
    Error EvalFirst(TreeRun& run, Value& value, Cursor& stop);
    // The pieces of the text level `level`, which WriteCode has entered.
    int WriteTextCode(CodeWriter& code, int level);
};

// The values that a statement finds before a call, on the tape of its line (see
// run/calls/call_record.h). The trees keep theirs there, and so may a statement that reads
// something before its trees run, such as the target of `s += F(k)`.
//
// Replay gives the next value found before the line waited, if it is taken up again. Record keeps
// one that has been found now; anything but a number or a text ends the line's chance to wait, as
// does every way through the text, whose values the tape cannot tell.
bool Replay(CallRun& calls, Value& value);
void Record(CallRun& calls, const Value& value);

// Whether the text of an expression would have stopped where its tree planned to end.
bool StopsAt(Cursor stop, Cursor planned);

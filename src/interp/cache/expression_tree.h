// Expressions over real numbers and strings, as trees. See README.md in this folder.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "interp/cache/line_code.h"
#include "interp/cache/name_sites.h"
#include "interp/parse/expressions/number_format.h"
#include "interp/parse/expressions/operators.h"
#include "interp/parse/expressions/string_expression.h"

// What a statement that calls the macro's own functions keeps while its trees run, so that its line
// may wait for those calls (see run/calls/call_record.h): the numbers found so far, and how many
// of them have been read back.
struct CallRun {
    CallTape* tape;  // Null once the statement can no longer wait.
    int replayed = 0;
    ReturnedValue* returned = nullptr;  // Of the call that is reached next, which has returned.
    bool lineWaits = false;             // A call has been opened, and the line waits for it.
};

// One attempt to evaluate trees. Once it is declined, the values that they give mean nothing.
class TreeRun {
public:
    explicit TreeRun(MacroContext& context)
        : context(context), scratch(context.eval->scratch), scratchUsed_(scratch.Used()) {}
    TreeRun(const TreeRun&) = delete;
    TreeRun& operator=(const TreeRun&) = delete;
    ~TreeRun() { scratch.DropTo(scratchUsed_); }

    template <typename T = double>
    T Decline(T meaningless = {}) {
        declined = true;
        return meaningless;
    }

    MacroContext& context;
    StrScratch& scratch;
    bool declined = false;

    CallRun* calls = nullptr;  // Of a statement that calls functions of the macro.

private:
    const size_t scratchUsed_;
};

// A tree that declines again and again only costs time.
class RepeatedDeclines {
public:
    bool AreTooManyAfter(const TreeRun& run) { return AreTooManyAfter(run.declined); }
    bool AreTooManyAfter(bool declined) {
        constexpr int kMostDeclines = 16;
        declines_ = declined ? declines_ + 1 : 0;
        return declines_ > kMostDeclines;
    }

private:
    int declines_ = 0;
};

// A NaN may be a handle, for which the operators have rules of their own.
inline double UnlessNaN(TreeRun& run, double value) {
    return value == value ? value : run.Decline();
}

class RealTree {
public:
    virtual ~RealTree() = default;

    // Half of all nodes are constants and variables, which are not worth a call.
    double Eval(TreeRun& run) {
        if (!variable) return constant ? *constant : Compute(run);
        const VarEntry* entry = variable->Find(run.context);
        const bool isNumber = entry && entry->kind == VarKind::Number;
        return isNumber ? UnlessNaN(run, entry->number) : run.Decline();
    }

    // Code that leaves the value on the stack, for a statement that calls none of the macro's
    // own functions.
    virtual void WriteCode(CodeWriter& code);

    // The same, but a constant or a variable, which the step that takes it reads itself, writes
    // nothing and is given back as such.
    CodeWriter::Leaf WriteOperand(CodeWriter& code);

    std::optional<double> constant;
    std::optional<VariableSite> variable;

private:
    virtual double Compute(TreeRun& run) { return run.Decline(); }
};
using RealTreePtr = std::unique_ptr<RealTree>;

// The text lasts as long as the run, or until a variable changes.
class TextTree {
public:
    virtual ~TextTree() = default;
    const char* Eval(TreeRun& run) { return Compute(run); }
    virtual void WriteCode(CodeWriter& code) = 0;

private:
    virtual const char* Compute(TreeRun& run) = 0;
};
using TextTreePtr = std::unique_ptr<TextTree>;

// One of the three.
struct Argument {
    char letter = 0;
    RealTreePtr real;
    TextTreePtr text;
    std::unique_ptr<VariableSite> variable;  // A string or a plain vector, passed as itself.

    void AddTo(class Invocation& invocation, TreeRun& run);
    Value Eval(TreeRun& run);

    // As a parameter of the invocation `site` of the code.
    void WriteCode(CodeWriter& code, int site);
};

// Whether the elements of the vector are numbers that a double holds exactly, counted from 0.
bool HoldsPlainReals(const VectorBlock& block);

// The block of the plain vector in `vector` if it has the element `index`, else null.
VectorBlock* FindPlainElement(MacroContext& context, VariableSite& vector, int32_t index);

// v[index], where v is a plain vector of elements that a double holds exactly.
class ElementSite {
public:
    ElementSite(std::string_view name, RealTreePtr index)
        : vector_(name), index_(std::move(index)) {}

    // The vector and the index of an element that exists. Null when it declines.
    VectorBlock* Find(TreeRun& run, int32_t& index);

    // Code that leaves the index on the stack, and the vector's variable in the code.
    int WriteCode(CodeWriter& code);
    // The same, with the index as WriteOperand leaves it.
    int WriteCode(CodeWriter& code, CodeWriter::Leaf& index);

private:
    VariableSite vector_;
    RealTreePtr index_;
};

// The step of one of the operators that have one, else Arithmetic.
CodeOp KnownOperation(Op op);

RealTreePtr MakeConstant(double value);
RealTreePtr MakeNumberVariable(std::string_view name);
RealTreePtr MakeElement(ElementSite element);
RealTreePtr MakeMember(MemberSite member);
RealTreePtr MakeNegation(RealTreePtr operand);
RealTreePtr MakeOperation(Operator what, RealTreePtr left, RealTreePtr right);
RealTreePtr MakeComparison(StringComparison compare, TextTreePtr left, TextTreePtr right);

// The handler must have no side effects and report no error by itself.
RealTreePtr MakeBuiltinCall(Command function, std::vector<Argument> arguments);
RealTreePtr MakeSystemVariable(SysVar variable, RealTreePtr argument);

TextTreePtr MakeLiteral(std::string_view text);
TextTreePtr MakeStringVariable(std::string_view name);
TextTreePtr MakeFormatted(const NumberFormat& format, RealTreePtr operand);
TextTreePtr MakeJoined(std::vector<TextTreePtr> pieces);

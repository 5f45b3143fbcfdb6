// What the statements of one thread work with while they run.
//
// Texts and arrays that an expression makes are not owned by anyone in particular: they last until
// the statement ends. A StatementScope marks that stretch. Statements nest (a function called in an
// expression, StrExecute, a callback), and so do their scopes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "algorithms/curves/current_curve.h"
#include "base/flags.h"
#include "interp/parse/lexical.h"
#include "interp/run/error_record.h"
#include "interp/values/operand_stack.h"
#include "interp/values/reference.h"
#include "interp/values/str_scratch.h"
#include "interp/values/temp_pool.h"
#include "interp/values/value.h"
#include "platform/memory/global_block.h"

struct MacroContext;
class CachedLine;
class StatementScope;

// Macros read these through !MacroStat.
enum class Interp : uint16_t {
    CommandString = 0x002,
    Quiet = 0x004,  // Looking at a value must not create variables.
    ExpressionText = 0x008,
    WaitDisabled = 0x100,
    SilentErrors = 0x200,  // An error ends the statement without a box; the caller gets its code.
    FunctionInExpression = 0x400,
};
DECLARE_FLAGS(Interp);

// While `d = f(a)` evaluates f(a): f and d. An element function may then store its elements in d's
// block itself and spare the copy out of a temporary (see TakeAssignedBlock).
struct AssignedCall {
    Command function = Command::None;
    VarRef target;
};

// The remainder of the last DIV, which !Mod reads. `block` is set if it is an Hn number.
struct DivRemainder {
    double real = 0;
    VectorPtr block;
};

struct Evaluator {
    Flags<Interp> flags;
    StrScratch scratch;
    OperandStack operands;  // Of the compiled lines that this thread runs.
    TempArrayPool pool;
    StatementScope* statement = nullptr;
    CachedLine* cachedLine =
        nullptr;  // The line whose text is being parsed, if it is a cached one.

    int parameterSlots = 0;  // Taken by the parameter lists that are being parsed.
    int textNesting = 0;     // Of expressions that are given as texts.
    int32_t indexEnd = 0;    // Inside a subscript, the last index: what !M reads.

    int strExecuteDepth = 0;

    AssignedCall assignedCall;

    // The value of the last function that was called as a statement. Its block or text lasts only
    // as long as the scope around that statement.
    Value lastResult;

    // What goes with the error that is on its way to the report.
    ErrorRecord error;

    // What the statements of this thread leave for the macro to read: the remainder of the last
    // DIV (!Mod), the name of the member that `object.[n]` last picked (!MacroVarName), and the
    // block of zeros from !Buffer, which lasts until !Buffer is asked for another size.
    DivRemainder divRemainder;
    std::string lastMemberName;
    GlobalBlock scratchBuffer;

    // The elliptic curve that HnFn's "Ec" operations work on. A macro thread starts with a copy of
    // the curve of the thread that started it, and selects curves for itself from then on.
    CurveState curve;

    // A copy of the text that lasts until the statement ends; null without memory.
    const char* KeepText(std::string_view text);
};

// An element or a character that stands in for a number variable during one statement.
struct WriteBack {
    Reference target;
    Value value;
};

// Whoever evaluates anything outside ExecLine opens one of these first.
class StatementScope {
public:
    explicit StatementScope(MacroContext& context);
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    ~StatementScope();

    // Reads the element into a temporary, which Flush stores back.
    Error AddWriteBack(const Reference& target, WriteBack*& item);
    Error Flush() { return writeBacks_.empty() ? Error::None : StoreWriteBacks(); }

    // An object that a function returned dies with the statement, unless a variable takes it.
    void AdoptObject(double handle) { returnedObjects_.push_back(handle); }
    bool DisownObject(double handle);

private:
    static constexpr size_t kMaxWriteBacks = 16;

    Error StoreWriteBacks();

    MacroContext& context_;
    Evaluator& eval_;
    StatementScope* const outer_;
    const size_t scratchUsed_;
    const size_t poolLevel_;
    std::vector<WriteBack> writeBacks_;
    std::vector<double> returnedObjects_;
};

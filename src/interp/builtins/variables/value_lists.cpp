// The built-ins that get a list of expressions as text, and decide themselves which to evaluate
// and when.

#include <string>

#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/statement.h"
#include "interp/run/source/line_reader.h"

namespace {

double g_DataValue = 0;

Error EvalAlternative(Invocation& invocation, int32_t index) {
    const std::string_view alternatives = invocation.Raw(1);
    if (alternatives.empty()) return Error::BadParameters;

    // The text lies in its line, where a bracket or the end of the statement follows it.
    Cursor cursor = alternatives.data();
    for (; index > 0; --index) {
        cursor = FindClosingParen(cursor, ',');
        if (cursor >= alternatives.end() || !Accept(cursor, ',')) return Error::NotEnoughParameters;
    }

    Value value;
    RETURN_IF_FAILED(EvalExpr(invocation.context, cursor, Place::Argument, value));
    if (value.kind == ValueKind::Empty) return invocation.Return(0);
    const bool isUsable = value.IsScalar() || value.IsArray() || value.Text();
    return isUsable ? invocation.Return(value) : Error::WrongParameterType;
}

// Cond(condition, if not 0, if 0)
Error Cond(Invocation& invocation) {
    return EvalAlternative(invocation, invocation.Number(0) == 0 ? 1 : 0);
}

// CondN(n, first, second, ...)
Error CondN(Invocation& invocation) {
    const int32_t index = RoundToInt(invocation.Number(0));
    return index < 0 ? Error::NegativeIndex : EvalAlternative(invocation, index);
}

Error RunWithNextValue(MacroContext& context, const std::string& statement, Cursor& values) {
    StatementScope scope(context);
    const Cursor start = values;
    Value value;
    RETURN_IF_FAILED(EvalOperand(context, values, Place::Statement, value));
    if (values == start && *values) return Error::ExtraCharacters;

    g_DataValue = value.re;
    const Error error = ExecLineInScope(context, statement.c_str());
    return error == Error::ChainingNeedsBar ? Error::IllegalChaining : error;
}

// DataOp statement, value, value, ...
Error DataOp(Invocation& invocation) {
    const std::string statement = invocation.Text(0);
    if (statement.size() > kMaxLineLength) return Error::LineTooLong;

    const std::string values(invocation.Raw(1));
    Cursor cursor = AfterBlanks(values.c_str());
    do {
        RETURN_IF_FAILED(RunWithNextValue(invocation.context, statement, cursor));
        Accept(cursor, ',');
    } while (*cursor);
    return Error::None;
}

// !Data
Error Data(Invocation& invocation) { return invocation.Return(g_DataValue); }

constexpr Builtin kValueListBuiltins[] = {
    {Command::Cond, Cond},
    {Command::CondN, CondN},
    {Command::DataOp, DataOp},
};

constexpr SystemVariable kValueListVariables[] = {
    {SysVar::Data, Data},
};

}  // namespace

void RegisterValueListBuiltins() {
    RegisterBuiltins(kValueListBuiltins);
    RegisterSystemVariables(kValueListVariables);
}

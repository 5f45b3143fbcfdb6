// Expressions that arrive as texts of their own.

#include <optional>
#include <string>

#include "base/scoped.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/calls/silent_errors.h"
#include "interp/run/status_cells.h"

namespace {

// Bounds the recursion when evaluating one text leads to the evaluation of another.
constexpr int kMaxTextNesting = 64;

void ReplaceDecimalCommas(std::string& text) {
    // Starting at 1 makes text[at - 1] valid, and behind a comma at the very end text[at + 1] is
    // the string's terminating null. `1,5` becomes `1.5`, but `f(1,2)` also becomes `f(1.2)`; a
    // blank behind the comma keeps two arguments apart.
    for (size_t at = 1; at < text.size(); ++at) {
        if (text[at] == ',' && IsDigit(text[at - 1]) && IsDigit(text[at + 1])) text[at] = '.';
    }
}

Error EvalNumericText(MacroContext& context, const std::string& text, Flags<ExprText> options,
                      Value& value) {
    const Cursor start = AfterBlanks(text.c_str());
    Cursor cursor = start;
    RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Statement, value));
    if (value.kind == ValueKind::Undefined) return Error::UndefinedVariable;

    if (*cursor != '\0' && *cursor != ';') {
        context.eval->error.stopText = cursor;
        if (options.Has(ExprText::WholeText)) {
            if (cursor == start) return Error::BadExpression;
            // The offset counts from the start of the whole text, leading blanks included: for `
            // 1 )` it is 4.
            context.run->cells.errorInfo = cursor - text.c_str();
            return Error::ExtraCharacters;
        }
    }
    const bool isNumeric = value.kind != ValueKind::Variable && !value.Text();
    return isNumeric ? Error::None : Error::WrongParameterType;
}

}  // namespace

Error EvalExprText(MacroContext& context, std::string_view text, Flags<ExprText> options,
                   Value& value, double* status) {
    Evaluator& eval = *context.eval;
    if (eval.textNesting >= kMaxTextNesting) return Error::OutOfMemory;
    const ScopedValue nesting(eval.textNesting, eval.textNesting + 1);
    // Saves the caller's flags, so the changes below last only until this function returns.
    const ScopedValue flags(eval.flags, eval.flags | Interp::ExpressionText);
    if (options.Has(ExprText::Quiet)) eval.flags.Set(Interp::Quiet);
    // Comes after Quiet and therefore wins when both options are given.
    if (options.Has(ExprText::MayCreate)) eval.flags.Clear(Interp::Quiet | Interp::ExpressionText);

    // The cursor relies on a terminating null, which a string_view need not have, and the commas
    // are replaced in place.
    std::string expression(text);
    if (options.Has(ExprText::DecimalComma)) ReplaceDecimalCommas(expression);

    // Inside a statement, an array result has to last as long as that does.
    std::optional<StatementScope> scope;
    if (!eval.statement) scope.emplace(context);
    const auto evaluate = [&] {
        RETURN_IF_FAILED(EvalNumericText(context, expression, options, value));
        return scope ? scope->Flush() : Error::None;
    };
    // With `status` given, the error is caught even under ReportErrors, and the code is still
    // returned at the end.
    const bool showsErrors = options.Has(ExprText::ReportErrors) && !status;
    const Error error = showsErrors ? evaluate() : CatchErrors(context, evaluate);

    context.run->cells.oleError = ErrorStatus(error);
    if (status) *status = ErrorStatus(error);
    // An empty text counts as 0 without being an error.
    if (Failed(error) || value.kind == ValueKind::Empty) value = Value::FromReal(0);
    return options.Has(ExprText::ReportErrors) ? error : Error::None;
}

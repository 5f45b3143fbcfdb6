/*
 * Evaluates calls inside expressions, and parses and runs built-ins and external functions for
 * statements as well. EvalCall resolves the name, then either hands a user function's argument
 * text to CallForValue or has ParseAndCall read the arguments by a signature and run the work. A
 * name that cannot be called need not be an error: it may come back as Undefined with the cursor
 * restored, so that the caller can try it as a variable. After a successful call, KeepOnlyResult
 * clears the scratch texts that the arguments left behind.
 */
#include "interp/parse/expressions/function_call.h"

#include "interp/cache/line_cache.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/parameters.h"
#include "interp/run/calls/calls.h"

namespace {

bool IsCallable(const Keyword& keyword) {
    if (keyword.kind == Keyword::Kind::Builtin) return IsFunction(keyword.command);
    return keyword.kind != Keyword::Kind::Unknown;
}

// Of a user function, also takes the arguments.
Error ResolveCall(MacroContext& context, Cursor& cursor, Keyword& keyword,
                  std::string_view& arguments) {
    // A cached call supplies the argument text itself; only a name that is resolved below still
    // needs ScanArguments.
    if (const LabelId function = FindCachedCall(context, cursor, arguments)) {
        keyword = {.kind = Keyword::Kind::UserFunction, .function = function};
        return Error::None;
    }
    RETURN_IF_FAILED(ResolveKeyword(context, cursor, keyword));
    return keyword.kind == Keyword::Kind::UserFunction ? ScanArguments(cursor, arguments)
                                                       : Error::None;
}

// A built-in's signature was read at start-up; a declared function's is read here.
template <typename SignatureType>
Error ParseArguments(Invocation& invocation, Cursor& cursor, const SignatureType& signature,
                     bool isStatement) {
    return ParseParams(invocation, cursor, signature,
                       isStatement ? Place::Statement : ArgumentPlace(signature));
}

// The declaration is copied, because a dot call among the arguments may reuse its variable.
Error ParseAndCallExternal(Invocation& invocation, Cursor& cursor, bool isStatement) {
    const std::string declaration = invocation.keyword.declaration.Text();
    std::string signature;
    RETURN_IF_FAILED(DeclaredSignature(declaration, signature));
    RETURN_IF_FAILED(ParseArguments(invocation, cursor, std::string_view(signature), isStatement));
    // Tested only after the arguments have been parsed, so an error in them is reported before the
    // missing hook.
    if (!g_Hooks.callExternal) return Error::NotSupported;
    return RunBuiltinWork(invocation,
                          [&] { return g_Hooks.callExternal(invocation, declaration); });
}

}  // namespace

// Tells a call from a variable by spelling alone, without looking the name up. `f x` looks like a
// call because an operand follows, while `a or b` does not, because the next word is an operator.
bool LooksLikeCall(Cursor text, Place place) {
    const Cursor nameEnd = ScanIndexedNameExtent(text);
    if (!nameEnd) return false;
    if (*nameEnd == '.') return FindMethodDot(text) != nullptr;

    const Cursor next = AfterBlanks(nameEnd);
    if (!IsOperandStart(*next) || next[-1] == '\t') return false;
    // In a matrix literal a blank separates elements, so `[f x]` is not read as f called with x.
    if (place == Place::LiteralElement && next != nameEnd) return false;
    return ScanWordOperator(IdentifierAt(next)) == Op::None;
}

Error EvalCall(MacroContext& context, Cursor& cursor, Value& value) {
    const Cursor start = cursor;
    const size_t scratchUsed = context.eval->scratch.Used();
    // Runs twice at most. ReadCallAgain from CallForValue sends it back to `start` to resolve the
    // name and arguments afresh; a second such request is reported as an undefined function.
    for (bool retry = true, first = true; retry; first = false) {
        Keyword keyword;
        cursor = start;
        std::string_view arguments;
        RETURN_IF_FAILED(ResolveCall(context, cursor, keyword, arguments));
        if (!IsCallable(keyword)) {
            cursor = start;
            value.kind = ValueKind::Undefined;
            const bool bracketFollows = *AfterBlanks(ScanVarRefExtent(start)) == '(';
            // A command's name is never a function's, not even a user function's.
            if (bracketFollows && keyword.kind == Keyword::Kind::Builtin)
                return Error::ReservedFunctionName;
            // A following bracket or a leading dot rules out a variable, so these are errors. Any
            // other name goes back as Undefined without one.
            return bracketFollows || *start == '.' ? Error::UndefinedFunction : Error::None;
        }
        if (keyword.kind != Keyword::Kind::UserFunction) {
            RETURN_IF_FAILED(ParseAndCall(context, keyword, cursor, false, value));
            break;
        }
        const Error error = CallForValue(
            context,
            {.function = keyword.function, .thisObject = keyword.object, .text = arguments}, value);
        retry = error == Error::ReadCallAgain;
        if (retry && !first) return Error::UndefinedFunction;
        if (!retry) RETURN_IF_FAILED(error);
    }
    KeepOnlyResult(context.eval->scratch, scratchUsed, value);
    return Error::None;
}

Error ParseAndCall(MacroContext& context, const Keyword& keyword, Cursor& cursor, bool isStatement,
                   Value& result) {
    Invocation invocation(context, keyword.command);
    if (keyword.kind == Keyword::Kind::External) {
        invocation.keyword = keyword;
        RETURN_IF_FAILED(ParseAndCallExternal(invocation, cursor, isStatement));
    } else {
        RETURN_IF_FAILED(
            ParseArguments(invocation, cursor, BuiltinSignature(keyword.command), isStatement));
        RETURN_IF_FAILED(IsFunction(invocation.command) ? EvalFunction(invocation)
                                                        : ExecCommand(invocation));
    }
    // Written last, so a call that fails leaves `result` untouched.
    result = invocation.result;
    return Error::None;
}

void KeepOnlyResult(StrScratch& scratch, size_t usedBefore, Value& result) {
    // The area is lowered first, and a result that lay above the new top is then pushed down onto
    // it. If 100 bytes were in use before, the arguments took the next 20 and the result starts at
    // 120, it moves to 100. A text below the top existed before the call and stays where it is, as
    // does one outside the scratch area.
    scratch.DropTo(usedBefore);
    if (result.kind != ValueKind::Text || !scratch.Contains(result.text)) return;
    if (result.text >= scratch.Top()) result.text = scratch.Push(result.text);
}

Error ScanArguments(Cursor& cursor, std::string_view& arguments) {
    // The cursor must stand at the opening bracket. From `(a, b) + 1` the view receives `a, b` and
    // the cursor moves to the blank before the plus. Nothing is evaluated or copied: the view
    // points into the text being parsed and is valid only as long as that is.
    const Cursor close = MatchBracket(cursor);
    if (!close) return Error::BadBracket;
    arguments = {cursor + 1, close};
    cursor = close + 1;
    return Error::None;
}

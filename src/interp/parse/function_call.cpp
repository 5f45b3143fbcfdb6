#include "interp/parse/function_call.h"

#include "interp/cache/line_cache.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/parameters.h"
#include "interp/run/calls.h"

namespace {

bool IsCallable(const Keyword& keyword) {
    if (keyword.kind == Keyword::Kind::Builtin) return IsFunction(keyword.command);
    return keyword.kind != Keyword::Kind::Unknown;
}

// Of a user function, also takes the arguments.
Error ResolveCall(stmacrocontext& context, Cursor& cursor, Keyword& keyword,
                  std::string_view& arguments) {
    if (const LabelId function = FindCachedCall(context, cursor, arguments)) {
        keyword = {.kind = Keyword::Kind::UserFunction, .function = function};
        return Error::None;
    }
    RETURN_IF_FAILED(ResolveKeyword(context, cursor, keyword));
    return keyword.kind == Keyword::Kind::UserFunction ? ScanArguments(cursor, arguments)
                                                       : Error::None;
}

// Gives back the scratch space of a call's parameters, and moves a text result down into it.
void KeepOnlyResult(StrScratch& scratch, size_t usedBefore, MCVal& result) {
    scratch.DropTo(usedBefore);
    if (result.kind != ValueKind::Text || !scratch.Contains(result.text)) return;
    if (result.text >= scratch.Top()) result.text = scratch.Push(result.text);
}

}  // namespace

bool LooksLikeCall(Cursor text, Bound bound) {
    const Cursor nameEnd = ScanIndexedNameExtent(text);
    if (!nameEnd) return false;
    if (*nameEnd == '.') return FindMethodDot(text) != nullptr;

    const Cursor next = AfterBlanks(nameEnd);
    if (!IsOperandStart(*next) || next[-1] == '\t') return false;
    if (bound == Bound::LiteralElement && next != nameEnd) return false;
    return ScanWordOperator(IdentifierAt(next)) == Op::None;
}

Error EvalCall(stmacrocontext& context, Cursor& cursor, MCVal& value) {
    const Cursor start = cursor;
    const size_t scratchUsed = context.eval->scratch.Used();
    for (bool retry = true, first = true; retry; first = false) {
        Keyword keyword;
        cursor = start;
        std::string_view arguments;
        RETURN_IF_FAILED(ResolveCall(context, cursor, keyword, arguments));
        if (!IsCallable(keyword)) {
            cursor = start;
            value.kind = ValueKind::Undefined;
            const bool bracketFollows = *AfterBlanks(ScanVarRefExtent(start)) == '(';
            return bracketFollows || *start == '.' ? Error::UndefinedFunction : Error::None;
        }
        if (keyword.kind != Keyword::Kind::UserFunction) {
            RETURN_IF_FAILED(ParseAndCall(context, keyword, cursor, false, value));
            break;
        }
        RETURN_IF_FAILED(CallUserFunctionInExpr(context, keyword, arguments, value, retry));
        if (retry && !first) return Error::UndefinedFunction;
    }
    KeepOnlyResult(context.eval->scratch, scratchUsed, value);
    return Error::None;
}

Error ParseAndCall(stmacrocontext& context, const Keyword& keyword, Cursor& cursor,
                   bool isStatement, MCVal& result) {
    const bool isExternal = keyword.kind == Keyword::Kind::External;
    std::string declared;
    if (isExternal) RETURN_IF_FAILED(DeclaredSignature(keyword.declaration, declared));
    const std::string_view signature = isExternal ? declared : KeywordSignature(keyword.command);

    Call call(context, keyword.command);
    call.keyword = keyword;
    const Bound bound = isStatement ? Bound::Statement : ArgumentBound(signature);
    RETURN_IF_FAILED(ParseParams(call, cursor, signature, bound));

    if (isExternal) {
        RETURN_IF_FAILED(g_Hooks.callExternal ? g_Hooks.callExternal(call) : Error::NotSupported);
    } else {
        RETURN_IF_FAILED(IsFunction(call.command) ? EvalFunction(call) : ExecCommand(call));
    }
    result = call.result;
    return Error::None;
}

Error ScanArguments(Cursor& cursor, std::string_view& arguments) {
    const Cursor close = MatchBracket(cursor);
    if (!close) return Error::BadBracket;
    arguments = {cursor + 1, close};
    cursor = close + 1;
    return Error::None;
}

#include "interp/parse/statement_forms.h"

#include "interp/parse/keyword.h"

namespace {

AssignmentSign WordAssignmentSign(std::string_view target, Cursor at) {
    const std::string_view word = IdentifierAt(at);
    if (word.empty() || *word.end() != '=') return {};

    // The short forms give way to a keyword, so that `If a=1` is a test.
    Op op = ScanWordOperator(word);
    if (word.size() == 1 && FindKeyword(target) == Command::None) {
        const char letter = ToLower(word.front());
        op = letter == 'a' ? Op::And : letter == 'o' ? Op::Or : letter == 'x' ? Op::Xor : Op::None;
    }
    if (op != Op::And && op != Op::Or && op != Op::Xor) return {};
    return {AssignmentSign::Kind::Compound, {op}, word.end() + 1};
}

}  // namespace

AssignmentSign ScanAssignmentSign(Cursor statement, Cursor targetEnd) {
    using enum AssignmentSign::Kind;
    if (targetEnd == statement) return {};
    const Cursor at = AfterBlanks(targetEnd);
    if (at[0] == '=') return {Convert, {}, at + 1};
    if (IsLetter(at[0])) return WordAssignmentSign({statement, targetEnd}, at);
    if (at[0] == '\0' || at[1] != '=') return {};
    switch (at[0]) {
        case ':': return {KeepKind, {}, at + 2};
        case '&': return {Append, {}, at + 2};
        case '+': return {Compound, {Op::Add}, at + 2};
        case '-': return {Compound, {Op::Subtract}, at + 2};
        case '*': return {Compound, {Op::Multiply, true}, at + 2};
        case '/': return {Compound, {Op::Divide, true}, at + 2};
        case '^': return {Compound, {Op::Power, true}, at + 2};
        default: return {};
    }
}

Error FindOneLineStatement(Cursor condition, Cursor& statement) {
    statement = nullptr;
    if (*condition != '(') return Error::None;
    const Cursor close = MatchBracket(condition);
    if (!close) return Error::BadBracket;

    const Cursor rest = AfterBlanks(close + 1);
    const std::string_view word = IdentifierAt(rest);
    const bool continuesCondition = ScanWordOperator(word) != Op::None && *word.end() != '=';
    if (*rest == '?' || (IsNameStart(*rest) && !continuesCondition)) statement = rest;
    return Error::None;
}

Error ScanSkippedLine(Cursor line, SkippedLine& skipped) {
    Cursor cursor = AfterBlanks(line);
    skipped = {.text = line};
    const Cursor wordEnd = ScanVarRefExtent(cursor);
    if (!wordEnd) return Error::BadBracket;
    if (ScanAssignmentSign(cursor, wordEnd).kind != AssignmentSign::Kind::None) return Error::None;
    if (wordEnd != IdentifierAt(cursor).end()) return Error::None;

    const Command command = ResolveBuiltin(cursor);
    Cursor statement = nullptr;
    if (command == Command::If) RETURN_IF_FAILED(FindOneLineStatement(cursor, statement));
    skipped.command = statement ? Command::DoIf : command;
    skipped.parameters = cursor;
    return Error::None;
}

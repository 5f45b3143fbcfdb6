#include "interp/parse/statement.h"

#include <optional>

#include "base/scoped.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/parse/expressions/function_call.h"
#include "interp/parse/parameters.h"
#include "interp/parse/scopes.h"
#include "interp/parse/var_ref.h"
#include "interp/run/calls/calls.h"
#include "interp/run/loops.h"
#include "platform/native/stack_space.h"

namespace {

class LineExecutor {
public:
    LineExecutor(MacroContext& context, Cursor line, bool ownsScopes, Cursor behindLine = "")
        : context_(context),
          eval_(*context.eval),
          line_(line),
          behindLine_(behindLine),
          cursor_(line),
          ownsScopes_(ownsScopes) {}

    Error Run(Command* last) {
        if (IsStackNearlyFull()) return Error::OutOfMemory;
        const ScopedValue executing(eval_.error.executing, line_);
        eval_.error.Forget();

        const Error error = RunStatements();
        if (Failed(error)) eval_.error.NoteStatement(line_);
        if (last) *last = command_;
        return error;
    }

    Error RunFrom(const NextStatement& next) {
        cursor_ = next.text;
        isChained_ = next.isChained;
        if (next.command != Command::None) known_ = &next;
        return Run(nullptr);
    }

private:
    Error RunStatements() {
        for (SkipBlanks(cursor_); *cursor_ != '\0'; SkipBlanks(cursor_)) {
            RETURN_IF_FAILED(RunInScope());
            RETURN_IF_FAILED(PassSeparator());
        }
        return KeepRoomForVariables(context_);
    }

    Error RunInScope() {
        std::optional<StatementScope> scope;
        if (ownsScopes_ || !eval_.statement) {
            scope.emplace(context_);
            context_.place.statementOffset = static_cast<int>(cursor_ - line_);
        }
        RETURN_IF_FAILED(RunStatement());
        return eval_.statement->Flush();
    }

    Error PassSeparator() {
        if (std::exchange(continuesDirectly_, false)) return Error::None;
        if (isChained_ && MustBeFirstInLine(command_)) return Error::ChainingNeedsBar;

        SkipBlanks(cursor_);
        const char separator = *cursor_;
        if (separator == '\0') return Error::None;
        if (separator != ',' && separator != ':' && separator != '|') {
            eval_.error.stopText = cursor_;
            return Error::ExtraCharacters;
        }
        if (MustBeLastInLine(command_)) {
            return separator == '|' ? Error::IllegalChaining : Error::ChainingNeedsBar;
        }
        ++cursor_;
        isChained_ = true;
        return Error::None;
    }

    Error RunStatement() {
        if (const NextStatement* known = std::exchange(known_, nullptr)) {
            cursor_ = known->parameters;
            command_ = known->command;
            return RunKeyword({Keyword::Kind::Builtin, command_});
        }
        command_ = Command::None;
        const Cursor wordEnd = ScanVarRefExtent(cursor_);
        if (!wordEnd) return Error::BadBracket;
        const AssignmentSign sign = ScanAssignmentSign(cursor_, wordEnd);
        if (sign.kind != AssignmentSign::Kind::None) return RunAssignment(sign);

        if (*cursor_ == '.' && g_Hooks.rewriteDotSpaceLine) {
            std::optional<std::string> rewritten;
            RETURN_IF_FAILED(
                g_Hooks.rewriteDotSpaceLine(context_, cursor_, behindLine_, rewritten));
            if (rewritten) return RunInPlaceOfRest(*rewritten);
        }
        const Cursor start = cursor_;
        Keyword keyword;
        RETURN_IF_FAILED(ResolveKeyword(context_, cursor_, keyword));
        command_ = keyword.command;
        switch (keyword.kind) {
            case Keyword::Kind::Unknown: return RunPrint(AfterBlanks(wordEnd));
            case Keyword::Kind::UserFunction: return RunUserFunction(start, keyword);
            default: return RunKeyword(keyword);
        }
    }

    Error RunAssignment(const AssignmentSign& sign) {
        using enum AssignmentSign::Kind;
        const Cursor target = std::exchange(cursor_, sign.value);
        if (sign.kind == Append) return RunAppend(target);

        command_ = Command::Assign;
        if (sign.kind == Compound)
            return ExecCompoundAssignment(context_, target, sign.what, cursor_);
        return ExecAssignment(context_, target, cursor_,
                              sign.kind == Convert ? AssignMode::Convert : AssignMode::KeepKind);
    }

    Error RunAppend(Cursor target) {
        Reference reference;
        RETURN_IF_FAILED(ParseVarRef(context_, target, {VarKind::Object, true}, reference));
        if (reference.kind != RefKind::Variable) return Error::WrongParameterType;
        Invocation invocation(context_, command_ = Command::Append);
        invocation.Add(Value::FromVariable(reference.var)).letter = 'm';
        RETURN_IF_FAILED(ParseParams(invocation, cursor_, "?M", Place::Assignment));
        return ExecCommand(invocation);
    }

    Error RunInPlaceOfRest(const std::string& line) {
        DropRestOfLine();
        return LineExecutor(context_, line.c_str(), false).Run(&command_);
    }

    Error RunPrint(Cursor questionMark) {
        if (*questionMark != '?') return Error::UnknownCommand;
        cursor_ = questionMark;
        return g_Hooks.printValue ? g_Hooks.printValue(context_, cursor_) : Error::NotSupported;
    }

    Error RunKeyword(const Keyword& keyword) {
        if (command_ == Command::If) {
            Cursor statement;
            RETURN_IF_FAILED(FindOneLineStatement(cursor_, statement));
            if (statement) return RunOneLineIf();
        }
        // An earlier branch has run, so this condition is of no interest.
        if (command_ == Command::ElseIf) {
            DropRestOfLine();
            Invocation invocation(context_, command_);
            return ExecCommand(invocation);
        }
        const Error error = ParseAndCall(context_, keyword, cursor_, true, eval_.lastResult);
        return command_ == Command::Loop ? PassOverFailedLoop(context_, error) : error;
    }

    Error RunOneLineIf() {
        Invocation invocation(context_, command_);
        RETURN_IF_FAILED(
            ParseParams(invocation, cursor_, BuiltinSignature(command_), Place::SoleArgument));
        if (!invocation.Bool(0)) DropRestOfLine();
        continuesDirectly_ = true;
        return Error::None;
    }

    // The main loop runs the function after this line. Where none will, or the caller needs to know
    // the outcome, it is run here. So it is if this line has a call or a skip waiting already.
    Error RunUserFunction(Cursor start, const Keyword& function) {
        command_ = Command::UserFunction;
        if (!ownsScopes_ || eval_.flags.Any(Interp::CommandString | Interp::SilentErrors) ||
            context_.flags.Has(ContextFlag::ThreadCopy) || UnboundCall(context_) ||
            context_.skipState.Active()) {
            Value result;
            const Error error = EvalCall(context_, cursor_ = start, result);
            eval_.lastResult = result;
            return error == Error::UndefinedFunction ? Error::UnknownCommand : error;
        }
        std::string_view arguments;
        RETURN_IF_FAILED(ScanArguments(cursor_, arguments));
        return OpenCall(context_, {.function = function.function,
                                   .thisObject = function.object,
                                   .text = arguments,
                                   .waitsForFunctionLine = *AfterBlanks(cursor_) != '\0'});
    }

    void DropRestOfLine() { cursor_ += std::strlen(cursor_); }

    MacroContext& context_;
    Evaluator& eval_;
    const Cursor line_;
    const Cursor behindLine_;
    Cursor cursor_;
    const bool ownsScopes_;
    Command command_ = Command::None;
    const NextStatement* known_ = nullptr;
    bool isChained_ = false;
    bool continuesDirectly_ = false;  // No separator comes before the next statement.
};

}  // namespace

Error ExecLine(MacroContext& context, Cursor line, Command* last, Cursor behindLine) {
    return LineExecutor(context, line, true, behindLine).Run(last);
}

Error ExecLineInScope(MacroContext& context, Cursor line, Command* last, Cursor behindLine) {
    return LineExecutor(context, line, false, behindLine).Run(last);
}

Error ExecRestOfLine(MacroContext& context, Cursor line, const NextStatement& next,
                     Cursor behindLine) {
    return LineExecutor(context, line, true, behindLine).RunFrom(next);
}

Error ExecSkippedKeyword(MacroContext& context, const SkippedLine& skipped) {
    Evaluator& eval = *context.eval;
    const ScopedValue executing(eval.error.executing, skipped.text);
    eval.error.Forget();

    StatementScope scope(context);
    const Keyword keyword{Keyword::Kind::Builtin,
                          skipped.command == Command::ElseIf ? Command::If : skipped.command};
    Cursor cursor = skipped.parameters;
    Value result;
    const Error error = ParseAndCall(context, keyword, cursor, true, result);
    if (Failed(error)) eval.error.NoteStatement(skipped.text);
    return Failed(error) ? error : scope.Flush();
}

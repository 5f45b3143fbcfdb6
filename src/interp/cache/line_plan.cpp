#include "interp/cache/line_plan.h"

#include <algorithm>

#include "interp/cache/tree_builder.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/parse/parameters.h"
#include "interp/parse/scopes.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/calls.h"
#include "interp/run/loops.h"

namespace {

using RestOfLine = LinePlan::RestOfLine;
using ActionPtr = std::unique_ptr<LinePlan::Action>;

template <typename Function>
ActionPtr MakeAction(Function function) {
    struct Action final : LinePlan::Action {
        explicit Action(Function function) : function(std::move(function)) {}
        RestOfLine Do(TreeRun& run, Error& error) override { return function(run, error); }
        Function function;
    };
    return std::make_unique<Action>(std::move(function));
}

// While a DDE client listens, assignments take the text path, which tells it.
inline bool Fits(TreeRun& run, const VarEntry* entry, VarKind kind) {
    return entry && entry->kind == kind && !g_Hooks.variableChanged && !run.declined;
}

inline VarEntry* FindTarget(TreeRun& run, VariableSite& target, VarKind kind) {
    VarEntry* entry = target.Find(run.context);
    return Fits(run, entry, kind) ? entry : run.Decline<VarEntry*>();
}

// A statement that calls none of the macro's own functions, as code; or one whose trees call,
// as an action.
struct Planned {
    Planned(std::nullptr_t = nullptr) {}
    Planned(ActionPtr action) : action(std::move(action)) {}
    Planned(CodeRange code) : code(code) {}
    explicit operator bool() const { return action || code; }

    ActionPtr action;
    std::optional<CodeRange> code;
};

CodeRange AssignNumber(LineCode& line, std::string_view name, RealTreePtr value) {
    CodeWriter code(line);
    value->WriteCode(code);
    code.StoreNumber(name);
    return code.Range();
}

CodeRange AssignMember(LineCode& line, const MemberSite& target, RealTreePtr value) {
    CodeWriter code(line);
    value->WriteCode(code);
    code.Add(CodeOp::StoreMember, -1, code.Member(target));
    return code.Range();
}

// The value is evaluated before the subscript, as the text evaluates it when it stores the value.
CodeRange AssignElement(LineCode& line, ElementSite target, RealTreePtr value) {
    CodeWriter code(line);
    const CodeWriter::Leaf number = value->WriteOperand(code);
    CodeWriter::Leaf index;
    const int vector = target.WriteCode(code, index);
    code.StoreElement(vector, index, number);
    return code.Range();
}

// The subscript is evaluated once, and before the operand.
CodeRange CombineElement(LineCode& line, ElementSite target, Operator what, RealTreePtr operand) {
    CodeWriter code(line);
    const int vector = target.WriteCode(code);
    operand->WriteCode(code);
    code.Add(CodeOp::CombineElement, -2, code.Combination(vector, what));
    return code.Range();
}

CodeRange AssignText(LineCode& line, std::string_view name, TextTreePtr value, bool appends) {
    CodeWriter code(line);
    value->WriteCode(code);
    code.Add(appends ? CodeOp::AppendText : CodeOp::StoreText, -1, code.Variable(name));
    return code.Range();
}

// A call cannot be taken back, so once the tree has a value the statement ends as its text would:
// also where a value that went through the text has stopped the expression short of the tree's
// end, which the finish is told. The statement's scope keeps what the functions return until the
// value has been taken. A tree that has opened a call leaves the rest for when the line is taken
// up again.
template <typename Finish>
RestOfLine FinishWithCallResult(TreeRun& run, Error& error, CallTree& value, Finish& finish) {
    StatementScope scope(run.context);
    Value result;
    Cursor stop = nullptr;
    error = value.Eval(run, result, stop);
    if (run.declined || run.calls->lineWaits) return RestOfLine::Runs;
    const Cursor stoppedShort = StopsAt(stop, value.end) ? nullptr : AfterBlanks(stop);
    RestOfLine rest = RestOfLine::Runs;
    if (!Failed(error)) error = finish(run, result, stoppedShort, rest);
    if (!Failed(error)) error = EndStatement(run.context, scope);
    return rest;
}

template <typename Finish>
ActionPtr WithCallResult(CallTreePtr value, Finish finish) {
    ActionPtr action = MakeAction(
        [value = std::move(value), finish = std::move(finish)](TreeRun& run, Error& error) mutable {
            return FinishWithCallResult(run, error, *value, finish);
        });
    action->callsFunctions = true;
    return action;
}

// The variable takes the value, and then the text behind it is found to be too much.
Error StoppedShortOfEnd(TreeRun& run, Cursor stoppedShort) {
    return ExtraBehindValue(run.context, stoppedShort);
}

ActionPtr AssignCallResult(std::string_view name, Cursor target, CallTreePtr value) {
    return WithCallResult(std::move(value), [site = VariableSite(name), target](
                                                TreeRun& run, Value& result, Cursor stoppedShort,
                                                RestOfLine&) mutable {
        return AssignCalledValue(run.context, site, target, result, stoppedShort);
    });
}

// s op= value, where the value calls functions of the macro. As the text does, it reads the
// number in s before the value, so that a function that changes s does not change what is added
// to it; the tape keeps that number while the line waits.
ActionPtr CombineWithCallResult(std::string_view name, Cursor target, Operator what,
                                CallTreePtr value) {
    ActionPtr action = MakeAction([site = VariableSite(name), target, what,
                                   value = std::move(value)](TreeRun& run, Error& error) mutable {
        Value left;
        if (!Replay(*run.calls, left)) {
            const VarEntry* entry = FindTarget(run, site, VarKind::Number);
            left = Value::FromReal(entry ? UnlessNaN(run, entry->number) : 0);
            if (run.declined) return RestOfLine::Runs;
            Record(*run.calls, left);
        }
        auto finish = [&](TreeRun& run, Value& right, Cursor stoppedShort, RestOfLine&) {
            RETURN_IF_FAILED(CombineCalledValue(run.context, site, target, what, left, right));
            return stoppedShort ? StoppedShortOfEnd(run, stoppedShort) : Error::None;
        };
        return FinishWithCallResult(run, error, *value, finish);
    });
    action->callsFunctions = true;
    return action;
}

// a[k] = value, where the value calls functions of the macro. The subscript is evaluated after the
// value, as the text evaluates it when it stores the value.
ActionPtr AssignCallResultToElement(ElementSite element, Cursor target, CallTreePtr value) {
    return WithCallResult(std::move(value), [element = std::move(element), target](
                                                TreeRun& run, Value& result, Cursor stoppedShort,
                                                RestOfLine&) mutable {
        int32_t index = 0;
        VectorBlock* block = nullptr;
        if (IsPlainNumber(result) && !stoppedShort && !g_Hooks.variableChanged) {
            block = element.Find(run, index);
            run.declined = false;  // Nothing has happened: the text stores the value instead.
        }
        if (block) return VectSetDouble(block, index, result.re);
        RETURN_IF_FAILED(AssignValue(run.context, target, result, AssignMode::Convert));
        return stoppedShort ? StoppedShortOfEnd(run, stoppedShort) : Error::None;
    });
}

Error ReturnWithCalledValue(TreeRun& run, Value& result, Cursor stoppedShort, RestOfLine&) {
    return ReturnCalledValue(run.context, result, stoppedShort);
}

// Return number, the last statement of most functions.
CodeRange ReturnNumber(LineCode& line, RealTreePtr value) {
    CodeWriter code(line);
    value->WriteCode(code);
    code.Add(CodeOp::ReturnNumber, -1);
    return code.Range();
}

// Return name, where the name held a text or a vector when the line was planned.
CodeRange ReturnVariable(LineCode& line, const VariableSite& variable) {
    CodeWriter code(line);
    code.Add(CodeOp::ReturnText, 0, code.Variable(variable.Name()), true);
    return code.Range();
}

// Return text, where the text is an expression of texts.
CodeRange ReturnText(LineCode& line, TextTreePtr value) {
    CodeWriter code(line);
    value->WriteCode(code);
    code.Add(CodeOp::ReturnText, -1);
    return code.Range();
}

ActionPtr ReturnCallResult(CallTreePtr value) {
    return WithCallResult(std::move(value), ReturnWithCalledValue);
}

// If (condition) statement, where the condition calls functions of the macro.
Error DecideOnCalled(TreeRun& run, Value& result, Cursor stoppedShort, RestOfLine& rest) {
    bool holds = true;
    RETURN_IF_FAILED(DecideOnCalledValue(run.context, result, stoppedShort, holds));
    rest = holds ? RestOfLine::Runs : RestOfLine::Skipped;
    return Error::None;
}

ActionPtr OneLineIfCalling(CallTreePtr condition) {
    return WithCallResult(std::move(condition), DecideOnCalled);
}

// A command of one number, whose value calls functions of the macro: it runs with the value as
// if its parameter had been read from the text.
ActionPtr CommandOverCallResult(Command command, char letter, CallTreePtr value) {
    ActionPtr action =
        MakeAction([command, letter, value = std::move(value)](TreeRun& run, Error& error) mutable {
            if (run.context.eval->parameterSlots >= kMaxParams) return run.Decline<RestOfLine>();
            auto finish = [&](TreeRun& run, Value& result, Cursor stoppedShort, RestOfLine&) {
                return RunCommandOnCalledValue(run.context, command, letter, result, stoppedShort);
            };
            const RestOfLine rest = FinishWithCallResult(run, error, *value, finish);
            if (command == Command::Loop) error = PassOverFailedLoop(run.context, error);
            return rest;
        });
    action->callsFunctions = true;
    return action;
}

// A command of several parameters, where numbers call functions of the macro: it runs once all
// have been found, as if they had been read from the text.
ActionPtr CommandOverCallingArguments(Command command, CallingParameters parameters) {
    ActionPtr action = MakeAction(
        [command, parameters = std::move(parameters)](TreeRun& run, Error& error) mutable {
            StatementScope scope(run.context);
            Invocation invocation(run.context, command);
            error = parameters.Eval(run, invocation);
            if (run.declined || run.calls->lineWaits || Failed(error)) return RestOfLine::Runs;
            error = ExecCommand(invocation);
            if (!Failed(error)) error = EndStatement(run.context, scope);
            return RestOfLine::Runs;
        });
    action->callsFunctions = true;
    return action;
}

// A statement whose value calls functions of the macro, as code: its calls open their levels and
// the line waits for each, with the operands found so far on the stack.
CodeRange CallingCode(LineCode& line, CallTree& value, CallingStatement statement,
                      std::string_view target = {}) {
    CodeWriter code(line);
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    switch (statement.kind) {
        case CallingStatement::Kind::Assign:
            statement.target = code.Variable(target);
            code.Add(CodeOp::StoreNumber, -1, statement.target);
            break;
        case CallingStatement::Kind::Return: code.Add(CodeOp::ReturnNumber, -1); break;
        case CallingStatement::Kind::If: code.Add(CodeOp::JumpUnless, -1); break;
        default: break;
    }
    return code.CallingRange(statement);
}

// s op= value as code: s is read before the value, as the text reads it, and stays below it on
// the stack while the calls run.
CodeRange CallingCombination(LineCode& line, CallTree& value, std::string_view name, Cursor target,
                             Operator what) {
    CodeWriter code(line);
    CallingStatement statement{
        .kind = CallingStatement::Kind::Combine, .targetText = target, .valueAt = 1};
    code.Add(CodeOp::ReadNumber, 1, code.Variable(name));
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    statement.target = code.Combination(code.Variable(name), what);
    code.Add(CodeOp::CombineNumber, -2, statement.target);
    return code.CallingRange(statement);
}

// A command of one number as code, whose parameter is the value that its calls leave.
CodeRange CallingCommand(LineCode& line, CallTree& value, Command command, char letter) {
    CodeWriter code(line);
    CallingStatement statement{
        .kind = CallingStatement::Kind::Command, .command = command, .letter = letter};
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    const int site = code.OpenInvocation(command);
    code.AddParameter(site, letter);
    code.CloseInvocation(site, CodeOp::Command);
    return code.CallingRange(statement);
}

// v[index] = value as code: the subscript is evaluated after the value, as the text evaluates it
// when it stores the value.
CodeRange CallingElementAssignment(LineCode& line, CallTree& value, ElementSite element,
                                   Cursor target) {
    CodeWriter code(line);
    CallingStatement statement{.kind = CallingStatement::Kind::AssignElement, .targetText = target};
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    CodeWriter::Leaf index;
    const int vector = element.WriteCode(code, index);
    code.StoreElement(vector, index, {});
    return code.CallingRange(statement);
}

// object.member = value, where the value calls: the member is found once the value is known.
CodeRange CallingCodeIntoMember(LineCode& line, CallTree& value, Cursor targetText,
                                const MemberSite& target) {
    CodeWriter code(line);
    CallingStatement statement{.kind = CallingStatement::Kind::AssignMember,
                               .targetText = targetText};
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    statement.target = code.Member(target);
    code.Add(CodeOp::StoreMember, -1, statement.target);
    return code.CallingRange(statement);
}

// The same, where the value is texts joined by +, some of them calls.
CodeRange CallingTextCode(LineCode& line, CallTree& value, CallingStatement statement,
                          std::string_view target = {}) {
    CodeWriter code(line);
    statement.level = value.WriteCode(code, -1);
    statement.tail = code.Here();
    if (statement.kind == CallingStatement::Kind::Assign) {
        statement.target = code.Variable(target);
        code.Add(CodeOp::StoreText, -1, statement.target);
    } else {
        code.Add(CodeOp::ReturnText, -1);
    }
    return code.CallingRange(statement);
}

CodeRange OneLineIf(LineCode& line, RealTreePtr condition) {
    CodeWriter code(line);
    condition->WriteCode(code);
    code.JumpUnless();
    return code.Range();
}

CodeRange CommandOverNumbers(LineCode& line, Command command, std::vector<Argument> arguments) {
    CodeWriter code(line);
    const int site = code.OpenInvocation(command);
    for (Argument& argument : arguments) argument.WriteCode(code, site);
    code.CloseInvocation(site, CodeOp::Command);
    return code.Range();
}

// EndLoop, and BreakLoop or Continue with at most a number for their condition: the commands of
// nearly every pass, which need no parameters taken apart. Nothing for other arguments.
std::optional<CodeRange> LoopCommand(LineCode& line, Command command,
                                     std::vector<Argument>& arguments) {
    const int arity = static_cast<int>(arguments.size());
    CodeWriter code(line);
    if (command == Command::EndLoop) {
        if (arity != 0) return std::nullopt;
        code.Add(CodeOp::EndLoop, 0);
        return code.Range();
    }
    if (arity > 1 || (arity == 1 && !arguments[0].real)) return std::nullopt;
    const bool continues = command == Command::Continue;
    RealTreePtr condition = arity == 0 ? MakeConstant(1) : std::move(arguments[0].real);
    condition->WriteCode(code);
    code.LeaveLoop(arity, continues);
    return code.Range();
}

// Local with names alone, each hashed here once. Null for subscripts and whatever Local itself
// must refuse. The names must end the line.
ActionPtr DeclareLocals(std::string_view list) {
    struct Name {
        std::string_view text;
        uint32_t hash;
    };
    std::vector<Name> names;
    for (Cursor cursor = list.data(); *cursor != '\0';) {
        if (!IsNameStart(*cursor)) return nullptr;
        const std::string_view name = IdentifierAt(cursor);
        cursor = AfterBlanks(name.end());
        if (*cursor != '\0' && !Accept(cursor, ',')) return nullptr;
        names.push_back({name, NameTable::Hash(name)});
    }
    return MakeAction([names = std::move(names)](TreeRun& run, Error& error) {
        for (const Name& name : names) {
            VarRef variable;
            error = DeclareLocalVar(run.context, name.text, name.hash, VarKind::Declared, variable);
            if (Failed(error)) return RestOfLine::Runs;
        }
        error = KeepRoomForVariables(run.context);
        return RestOfLine::Runs;
    });
}

// `rest` is the parameter list of a Function line, whose arguments are evaluated from their text.
ActionPtr CommandOverLabel(Command command, std::string_view name, std::string_view rest) {
    return MakeAction([command, label = LabelSite(name), rest](TreeRun& run, Error& error) mutable {
        Invocation invocation(run.context, command);
        if ((invocation.Add().label = label.Find(run.context)) == kNoEntry)
            return run.Decline<RestOfLine>();
        if (rest.empty()) {
            error = ExecCommand(invocation);
        } else {
            StatementScope scope(run.context);
            invocation.Add().raw = rest;
            error = ExecCommand(invocation);
            if (!Failed(error)) error = EndStatement(run.context, scope);
        }
        return RestOfLine::Runs;
    });
}

// Plans one statement. Gives null for one that is to run as text.
class StatementPlanner {
public:
    StatementPlanner(MacroContext& context, LineCode& code, Cursor& cursor,
                     NextStatement& statement)
        : context_(context),
          code_(code),
          cursor_(cursor),
          trees_(context, cursor),
          statement_(statement),
          isChained_(statement.isChained) {}

    // Leaves the cursor at the next statement.
    Planned Plan() {
        const Cursor wordEnd = ScanVarRefExtent(cursor_);
        if (!wordEnd) return nullptr;
        const AssignmentSign sign = ScanAssignmentSign(cursor_, wordEnd);
        if (sign.kind != AssignmentSign::Kind::None) return EndedBy(",:", PlanAssignment(sign));
        const bool isOneWord = wordEnd == IdentifierAt(cursor_).end() && !FindMethodDot(cursor_);
        return isOneWord ? PlanCommand() : nullptr;
    }

    bool NextIsChained() const { return isChained_; }

private:
    Planned EndedBy(std::string_view separators, Planned action) {
        if (!action || *cursor_ == '\0') return action;
        if (separators.find(*cursor_) == separators.npos) return nullptr;
        SkipBlanks(++cursor_);
        isChained_ = true;
        return action;
    }

    Planned PlanAssignment(const AssignmentSign& sign) {
        const bool isCompound = sign.kind == AssignmentSign::Kind::Compound;
        const std::string_view name = trees_.PlainName();
        if (!isCompound && sign.kind != AssignmentSign::Kind::Convert) return nullptr;
        if (name.empty()) return PlanMemberAssignment(sign);

        const Cursor target = std::exchange(cursor_, AfterBlanks(sign.value));
        const Cursor valueStart = cursor_;
        const bool isElement = *name.end() == '[';
        if (RealTreePtr value = trees_.Real(Place::Assignment)) {
            if (isElement) return PlanElementAssignment(target, sign, std::move(value));
            if (isCompound) {
                value = MakeOperation(sign.what, MakeNumberVariable(name), std::move(value));
            }
            return AssignNumber(code_, name, std::move(value));
        }
        cursor_ = valueStart;
        if (Planned calling = PlanAssignmentOfCall(name, target, sign)) return calling;
        cursor_ = valueStart;
        if (isElement || (isCompound && sign.what.op != Op::Add)) return nullptr;
        TextTreePtr text = trees_.Text();
        return text ? Planned(AssignText(code_, name, std::move(text), isCompound)) : nullptr;
    }

    // object.member = value, or op= value, over numbers that call nothing.
    Planned PlanMemberAssignment(const AssignmentSign& sign) {
        const Cursor target = cursor_;
        std::optional<MemberSite> member = trees_.Member();
        if (!member) return nullptr;
        cursor_ = AfterBlanks(sign.value);
        RealTreePtr value = trees_.Real(Place::Assignment);
        if (!value) return PlanMemberAssignmentOfCall(sign, target, *member);
        if (sign.kind == AssignmentSign::Kind::Compound)
            value = MakeOperation(sign.what, MakeMember(*member), std::move(value));
        return AssignMember(code_, *member, std::move(value));
    }

    // object.member = value, where the value calls functions of the macro. Not yet for op=.
    Planned PlanMemberAssignmentOfCall(const AssignmentSign& sign, Cursor target,
                                       const MemberSite& member) {
        if (sign.kind != AssignmentSign::Kind::Convert) return nullptr;
        cursor_ = AfterBlanks(sign.value);
        CallTreePtr value = trees_.Calling(Place::Assignment);
        if (!value || !value->CanWriteCode(context_)) return nullptr;
        return CallingCodeIntoMember(code_, *value, target, member);
    }

    // The value calls functions of the macro. Not yet for `a[k] op= value`.
    Planned PlanAssignmentOfCall(std::string_view name, Cursor target, const AssignmentSign& sign) {
        const bool isCompound = sign.kind == AssignmentSign::Kind::Compound;
        const bool isElement = *name.end() == '[';
        if (isElement && isCompound) return nullptr;
        const Cursor valueStart = cursor_;
        CallTreePtr value = trees_.Calling(Place::Assignment,
                                           isCompound ? Flags<Want>(Want::Operand) : Flags<Want>());
        if (!value && !isCompound && !isElement) {
            cursor_ = valueStart;
            value = trees_.CallingText(Place::Assignment);
            if (!value || !value->CanWriteCode(context_)) return nullptr;
            return CallingTextCode(code_, *value,
                                   {.kind = CallingStatement::Kind::Assign, .targetText = target},
                                   name);
        }
        if (!value) return nullptr;
        const bool isCode = value->CanWriteCode(context_);
        if (isCompound) {
            if (isCode) return CallingCombination(code_, *value, name, target, sign.what);
            return CombineWithCallResult(name, target, sign.what, std::move(value));
        }
        if (!isElement && isCode) {
            return CallingCode(code_, *value,
                               {.kind = CallingStatement::Kind::Assign, .targetText = target},
                               name);
        }
        if (!isElement) return AssignCallResult(name, target, std::move(value));
        Cursor subscripted = target;
        std::optional<ElementSite> element = TreeBuilder(context_, subscripted).Element();
        if (!element) return nullptr;
        if (isCode) return CallingElementAssignment(code_, *value, std::move(*element), target);
        return AssignCallResultToElement(std::move(*element), target, std::move(value));
    }

    Planned PlanElementAssignment(Cursor target, const AssignmentSign& sign, RealTreePtr value) {
        std::optional<ElementSite> element = TreeBuilder(context_, target).Element();
        if (!element) return nullptr;
        return sign.kind == AssignmentSign::Kind::Compound
                   ? CombineElement(code_, std::move(*element), sign.what, std::move(value))
                   : AssignElement(code_, std::move(*element), std::move(value));
    }

    Planned PlanCommand() {
        const Command command = statement_.command = ResolveBuiltin(cursor_);
        statement_.parameters = cursor_;
        if (command == Command::If) {
            Cursor statement;
            if (Failed(FindOneLineStatement(cursor_, statement))) return nullptr;
            if (statement) return PlanOneLineIf(statement);
        }
        if (isChained_ && MustBeFirstInLine(command)) return nullptr;
        if (command == Command::ElseIf) {
            cursor_ += std::strlen(cursor_);
            return CommandOverNumbers(code_, command, {});
        }
        const Attributes attributes = AttributesOf(command);
        if (attributes.Has(Attribute::OverLabel)) return PlanLabelCommand(command);
        if (attributes.Has(Attribute::OverNames)) return PlanNamesCommand(command);

        std::vector<Argument> arguments;
        if (!attributes.Has(Attribute::OverNumbers)) return nullptr;
        const Cursor parameters = cursor_;
        if (!trees_.Arguments(KeywordSignature(command), arguments)) {
            cursor_ = parameters;
            return command == Command::Return ? PlanReturnOfCall() : PlanCommandOverCall(command);
        }
        std::optional<CodeRange> action;
        if (command == Command::EndLoop || command == Command::BreakLoop ||
            command == Command::Continue) {
            action = LoopCommand(code_, command, arguments);
        } else if (command == Command::Return && arguments.size() == 1 && arguments[0].real) {
            action = ReturnNumber(code_, std::move(arguments[0].real));
        } else if (command == Command::Return && arguments.size() == 1 && arguments[0].variable) {
            action = ReturnVariable(code_, *arguments[0].variable);
        }
        if (!action) action = CommandOverNumbers(code_, command, std::move(arguments));
        return EndedBy(MustBeLastInLine(command) ? "" : ":", *action);
    }

    Planned PlanOneLineIf(Cursor statement) {
        const Cursor condition = cursor_;
        if (RealTreePtr real = trees_.Real(Place::Operand)) {
            return cursor_ == statement ? Planned(OneLineIf(code_, std::move(real))) : nullptr;
        }
        cursor_ = condition;
        const Cursor close = *cursor_ == '(' ? MatchBracket(cursor_) : nullptr;
        if (!close || AfterBlanks(close + 1) != statement) return nullptr;
        ++cursor_;
        CallTreePtr calls = trees_.Calling(Place::Statement);
        if (!calls || AfterBlanks(cursor_) != close) return nullptr;
        cursor_ = statement;
        if (calls->CanWriteCode(context_))
            return CallingCode(code_, *calls, {.kind = CallingStatement::Kind::If});
        return OneLineIfCalling(std::move(calls));
    }

    // Brackets around the whole value may be those of the parameter list, by the rules of the
    // parameter parser; such a Return keeps its text.
    Planned PlanReturnOfCall() {
        if (*cursor_ == '(') return nullptr;
        const std::string_view separators = MustBeLastInLine(Command::Return) ? "" : ":";
        const Cursor start = cursor_;
        if (TextTreePtr text = trees_.Text(); text && IsStatementEnd(*cursor_))
            return EndedBy(separators, ReturnText(code_, std::move(text)));
        cursor_ = start;
        CallTreePtr value = trees_.Calling(Place::Statement);
        if (!value) {
            cursor_ = start;
            value = trees_.CallingText(Place::Statement);
            if (!value || !value->CanWriteCode(context_)) return nullptr;
            return EndedBy(separators, CallingTextCode(code_, *value,
                                                       {.kind = CallingStatement::Kind::Return}));
        }
        if (value->CanWriteCode(context_)) {
            return EndedBy(separators,
                           CallingCode(code_, *value, {.kind = CallingStatement::Kind::Return}));
        }
        return EndedBy(separators, ReturnCallResult(std::move(value)));
    }

    // A command of one number: `Loop F(n)`, `If (F(x) > 2)`. A bracket behind the keyword encloses
    // the parameter list if nothing of the statement follows it, as the parameter parser has it;
    // what else may follow a bracket, or the parameter, is left to the text.
    Planned PlanCommandOverCall(Command command) {
        const Signature& signature = BuiltinSignature(command);
        const char letter = signature[0].letter;
        if (signature.Count() > 1) return PlanCommandOverCallingArguments(command, signature);
        if (signature.Count() != 1 || signature[0].isAnyKind || (letter != 'l' && letter != 'b'))
            return nullptr;
        const Cursor close = *cursor_ == '(' ? MatchBracket(cursor_) : nullptr;
        const bool isEnclosed = close && IsStatementEnd(*AfterBlanks(close + 1));
        if (isEnclosed) ++cursor_;
        CallTreePtr value = trees_.Calling(Place::Statement);
        if (!value) return nullptr;
        if (isEnclosed) {
            if (AfterBlanks(cursor_) != close) return nullptr;
            cursor_ = AfterBlanks(close + 1);
        }
        const std::string_view separators = MustBeLastInLine(command) ? "" : ":";
        if (value->CanWriteCode(context_))
            return EndedBy(separators, CallingCommand(code_, *value, command, letter));
        return EndedBy(separators, CommandOverCallResult(command, letter, std::move(value)));
    }

    // `Assert F(x) = 1, "text"`, `IfEqual F(a), 3`. As the parameter parser has it, a bracket
    // behind the keyword encloses the list if it holds a comma of its own or nothing of the
    // statement follows it; whatever else may follow such a bracket is left to the text.
    Planned PlanCommandOverCallingArguments(Command command, const Signature& signature) {
        const Cursor bracket = *cursor_ == '(' ? MatchBracket(cursor_) : nullptr;
        const Cursor inside = bracket ? AfterBlanks(cursor_ + 1) : nullptr;
        const bool isEnclosed = bracket && (FindClosingParen(inside, ',') != bracket ||
                                            IsStatementEnd(*AfterBlanks(bracket + 1)));
        if (isEnclosed) cursor_ = inside;
        CallingParameters parameters;
        if (!trees_.CallingArguments(signature, parameters)) return nullptr;
        if (isEnclosed) {
            if (cursor_ != bracket) return nullptr;
            parameters.close = parameters.end = bracket;
            cursor_ = AfterBlanks(bracket + 1);
        }
        return EndedBy(MustBeLastInLine(command) ? "" : ":",
                       CommandOverCallingArguments(command, std::move(parameters)));
    }

    // The names are the rest of the statement, up to the end of the line.
    Planned PlanNamesCommand(Command command) {
        const std::string_view names(cursor_, FindClosingParen(cursor_));
        if (names.empty() || *names.end() != '\0') return nullptr;
        cursor_ = names.end();
        if (command == Command::Local) {
            if (ActionPtr declared = DeclareLocals(names)) return declared;
        }
        return MakeAction([command, names](TreeRun& run, Error& error) {
            StatementScope scope(run.context);
            Invocation invocation(run.context, command);
            Param& param = invocation.Add();
            param.letter = 'a';
            param.raw = names;
            error = ExecCommand(invocation);
            if (!Failed(error)) error = EndStatement(run.context, scope);
            return RestOfLine::Runs;
        });
    }

    Planned PlanLabelCommand(Command command) {
        const std::string_view name = DottedIdentifierAt(cursor_);
        if (name.empty()) return nullptr;
        cursor_ = AfterBlanks(name.end());
        std::string_view rest;
        if (command == Command::Function) {
            if (*cursor_ != '(') return nullptr;
            rest = {cursor_, FindClosingParen(cursor_)};
            cursor_ = rest.end();
        }
        return EndedBy(":", CommandOverLabel(command, name, rest));
    }

    MacroContext& context_;
    LineCode& code_;
    Cursor& cursor_;
    TreeBuilder trees_;
    NextStatement& statement_;
    bool isChained_;
};

}  // namespace

LinePlan::LinePlan(MacroContext& context, Cursor line) : line_(line) {
    bool isChained = false;
    for (Cursor cursor = line; *cursor != '\0';) {
        Step& step = steps_.emplace_back(NextStatement{cursor, isChained});
        StatementPlanner planner(context, code_, cursor, step.statement);
        Planned planned = planner.Plan();
        step.isGivenUp = !planned;
        step.action = std::move(planned.action);
        step.code = planned.code;
        if (step.isGivenUp) break;
        isChained = planner.NextIsChained();
    }
}

Error LinePlan::Run(MacroContext& context, Cursor behindLine) {
    return RunSteps(context, behindLine, steps_.begin(), nullptr, nullptr);
}

Error LinePlan::Resume(MacroContext& context, Cursor behindLine, WaitingLine& waiting,
                       ReturnedValue& returned) {
    const Steps::iterator step = steps_.begin() + waiting.statement;
    if (waiting.codeStep < 0) return RunSteps(context, behindLine, step, &waiting.tape, &returned);
    context.eval->error.Forget();
    const int parameterSlots = context.eval->parameterSlots;
    Error error = Error::None;
    CodeWait wait;
    const CodeEnd end =
        ResumeCallingCode(context, code_, *step->code, waiting, returned, wait, error);
    if (EndsLine(context, behindLine, step, end, error, wait, parameterSlots)) return error;
    return RunSteps(context, behindLine, step + 1, nullptr, nullptr);
}

// Kept apart from RunSteps, whose statements that call nothing it would slow down.
bool LinePlan::RunCallingStatement(MacroContext& context, Cursor behindLine, Steps::iterator step,
                                   Error& error) {
    const int parameterSlots = context.eval->parameterSlots;
    CodeWait wait;
    const CodeEnd end = RunCallingCode(context, code_, *step->code, wait, error);
    step->isGivenUp = step->declines.AreTooManyAfter(end == CodeEnd::Declined);
    if (end == CodeEnd::Runs && !Failed(error)) return false;
    return EndsLine(context, behindLine, step, end, error, wait, parameterSlots);
}

bool LinePlan::EndsLine(MacroContext& context, Cursor behindLine, Steps::iterator step, CodeEnd end,
                        Error& error, const CodeWait& wait, int parameterSlots) {
    switch (end) {
        case CodeEnd::Runs: return Failed(error);
        case CodeEnd::Skipped:
        case CodeEnd::Fails: return true;
        case CodeEnd::Waits:
            WaitForCode(context, static_cast<int>(step - steps_.begin()), wait, parameterSlots);
            return true;
        case CodeEnd::Declined: break;
    }
    error = ExecRestOfLine(context, line_, step->statement, behindLine);
    return true;
}

Error LinePlan::RunSteps(MacroContext& context, Cursor behindLine, Steps::iterator step,
                         CallTape* resumed, ReturnedValue* returned) {
    context.eval->error.Forget();
    for (; step != steps_.end(); ++step) {
        // A statement that waited goes on from its tree, even if it has been given up meanwhile.
        if (!step->isGivenUp || resumed) {
            context.place.statementOffset = static_cast<int>(step->statement.text - line_);
            if (step->code) {
                Error error = Error::None;
                if (step->code->calling >= 0) {
                    if (RunCallingStatement(context, behindLine, step, error)) return error;
                    continue;
                }
                const CodeEnd end = RunLineCode(context, code_, *step->code, error);
                step->isGivenUp = step->declines.AreTooManyAfter(end == CodeEnd::Declined);
                if (end == CodeEnd::Runs && !Failed(error)) continue;
                if (EndsLine(context, behindLine, step, end, error, {}, 0)) return error;
                continue;
            }
            TreeRun run(context);
            Error error = Error::None;
            const int parameterSlots = context.eval->parameterSlots;
            RestOfLine rest;
            if (!step->action->callsFunctions) {
                rest = step->action->Do(run, error);
            } else {
                CallTape tape;
                CallRun calls{resumed ? std::exchange(resumed, nullptr) : &tape};
                calls.returned = std::exchange(returned, nullptr);
                run.calls = &calls;
                rest = step->action->Do(run, error);
                if (calls.lineWaits) {
                    Wait(context, static_cast<int>(step - steps_.begin()), std::move(*calls.tape),
                         parameterSlots);
                    return error;
                }
            }
            step->isGivenUp = step->declines.AreTooManyAfter(run);
            if (!run.declined) {
                if (Failed(error) || rest == RestOfLine::Skipped) return error;
                continue;
            }
        }
        return ExecRestOfLine(context, line_, step->statement, behindLine);
    }
    return Error::None;
}

WaitingLine& LinePlan::Wait(MacroContext& context, int statement, int parameterSlots) {
    WaitingLine& waiting = *context.calls.back().waitingLine;
    waiting.parameterSlots = parameterSlots;
    waiting.line = context.eval->cachedLine;
    waiting.statement = statement;
    waiting.place = context.place;
    return waiting;
}

void LinePlan::Wait(MacroContext& context, int statement, CallTape&& tape, int parameterSlots) {
    Wait(context, statement, parameterSlots).tape = std::move(tape);
}

// The record's line is new, and its tape empty.
void LinePlan::WaitForCode(MacroContext& context, int statement, const CodeWait& wait,
                           int parameterSlots) {
    WaitingLine& waiting = Wait(context, statement, parameterSlots);
    waiting.codeStep = wait.step;
    waiting.stackBase = wait.base;
    waiting.stackHeight = wait.height;
}

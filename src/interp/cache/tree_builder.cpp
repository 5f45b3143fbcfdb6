/*
 * Reads the text at the cursor by recursive descent and builds trees from it. Real and Text handle
 * expressions without calls of the macro's functions; Calling and CallingText handle those with
 * calls, and hand the call-free parts to the former. All methods move one shared cursor, so
 * whoever wants to try a second reading must save the position and put it back first. The kind
 * that a variable has now decides whether a name is read as a text, an element or a number.
 */
#include "interp/cache/tree_builder.h"

#include <algorithm>
#include <cstring>

#include "base/numbers/number_literal.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/function_call.h"
#include "interp/parse/scopes.h"
#include "interp/parse/statement_forms.h"
#include "interp/values/language_tables.h"

namespace {

// SystemVariable lets these stand alone or with an index in square brackets, but the constants
// only alone. Other system variables give no tree.
constexpr SysVar kLoopVariables[] = {SysVar::ix, SysVar::ix1, SysVar::LoopIndex, SysVar::LoopCount};
constexpr SysVar kConstants[] = {SysVar::pi, SysVar::e};

// What can be evaluated and then thrown away without anyone noticing.
bool IsPureCall(Command function, size_t argumentCount) {
    // A function that is pure only without options still passes with three arguments and fails
    // with four.
    constexpr size_t kCountWithOptions = 4;
    const Attributes attributes = AttributesOf(function);
    return attributes.Has(Attribute::Pure) ||
           (attributes.Has(Attribute::PureWithoutOptions) && argumentCount < kCountWithOptions);
}

}  // namespace

// Climbs by precedence: the right side is read with the extent of its operator, and the loop then
// joins it to what stands on the left. Where * binds tighter than +, 2+3*4 first reads 2, then
// takes 3*4 whole as the right side of the +.
RealTreePtr TreeBuilder::Real(ExpressionExtent extent) {
    if (extent.place == Place::LiteralElement) return nullptr;
    SkipBlanks(cursor_);
    RealTreePtr left = Primary(extent);
    if (!left || *cursor_ == '\'') return nullptr;

    for (SkipBlanks(cursor_);;) {
        const ScannedOperator next = ScanOperator(cursor_);
        // The cursor has not moved past the operator yet, so one that binds too loosely is left
        // for the caller's loop.
        if (!next.BindsWithin(extent)) return left;
        cursor_ = next.end;
        // An unknown operator that would bind here cannot be skipped, or the tree would cover only
        // part of the expression. The null operand makes the whole attempt fail.
        RealTreePtr right = next.what.op == Op::Unknown
                                ? nullptr
                                : Real(ExpressionExtent::RightOf(next.precedence));
        if (!right) return nullptr;
        left = MakeOperation(next.what, std::move(left), std::move(right));
    }
}

RealTreePtr TreeBuilder::Primary(ExpressionExtent extent) {
    const char c = *cursor_;
    if (IsDigit(c) || (c == '.' && IsDigit(cursor_[1]))) return Number();
    if (c == '(') return Enclosed(')');
    if (c == '!') return SystemVariable();
    if (c == '-') {
        ++cursor_;
        // The operand takes in whatever binds tighter than the sign, and the negation applies to
        // that whole.
        RealTreePtr operand = Real(ExpressionExtent::RightOf(Precedence::Sign));
        return operand ? MakeNegation(std::move(operand)) : nullptr;
    }
    // Testing cursor_[1] first keeps the read of cursor_[2] within the line. 'A' becomes the
    // constant 65 and the cursor moves on by three; the cast keeps bytes above 127 from turning
    // negative.
    if (c == '\'' && cursor_[1] && cursor_[2] == '\'') {
        return MakeConstant(static_cast<uint8_t>(std::exchange(cursor_, cursor_ + 3)[1]));
    }
    // A text has no place in a tree of numbers except as one side of a comparison, so where the
    // extent takes none, the attempt ends.
    if (StartsText()) return extent.TakesComparisons() ? Comparison() : nullptr;
    if (!IsNameStart(c)) return nullptr;
    return LooksLikeCall(cursor_, extent.place) ? BuiltinCall() : Variable();
}

RealTreePtr TreeBuilder::Number() {
    const Literal literal = ParseLiteral(NumberTextAt(cursor_));
    cursor_ += literal.length;
    // The literal must end cleanly: in 12x the number stops at 12, and the x behind it makes the
    // whole no constant.
    const bool isPlain = !literal.extended.HasValue() && !IsIdentifierChar(*cursor_);
    return isPlain ? MakeConstant(literal.value) : nullptr;
}

RealTreePtr TreeBuilder::Enclosed(char close) {
    // Steps over the opening bracket without looking at it, so the caller must stand on one.
    // Blanks before the closing bracket are already behind the cursor when Real returns.
    ++cursor_;
    RealTreePtr inside = Real(Place::Bracketed);
    return inside && *cursor_++ == close ? std::move(inside) : nullptr;
}

RealTreePtr TreeBuilder::Comparison() {
    TextTreePtr left = Text();
    if (!left || !IsStringComparison(cursor_)) return nullptr;
    const StringComparison compare = ScanStringComparison(cursor_);
    TextTreePtr right = compare.op != Op::None ? Text() : nullptr;
    return right ? MakeComparison(compare, std::move(left), std::move(right)) : nullptr;
}

RealTreePtr TreeBuilder::SystemVariable() {
    const std::string_view name = IdentifierAt(cursor_ + 1);
    const SysVar variable = FindSysVar(name);
    cursor_ = name.end();
    const bool isOfLoop = std::ranges::count(kLoopVariables, variable) > 0;
    if (*cursor_ != '[') {
        const bool isPure = isOfLoop || std::ranges::count(kConstants, variable) > 0;
        return isPure ? MakeSystemVariable(variable, nullptr) : nullptr;
    }
    RealTreePtr argument = isOfLoop ? Enclosed(']') : nullptr;
    return argument ? MakeSystemVariable(variable, std::move(argument)) : nullptr;
}

RealTreePtr TreeBuilder::BuiltinCall() {
    const Command function = ResolveBuiltin(cursor_);
    const Attributes attributes = AttributesOf(function);
    const bool mayBePure = attributes.Any(Attribute::Pure | Attribute::PureWithoutOptions);
    // Functions that can never be pure are refused before their arguments are read. Whether the
    // others are pure may depend on the number of arguments, so IsPureCall has to wait until the
    // list is complete.
    if (!mayBePure || !Accept(cursor_, '(')) return nullptr;
    std::vector<Argument> arguments;
    if (!Arguments(KeywordSignature(function), arguments) || *cursor_++ != ')') return nullptr;
    if (!IsPureCall(function, arguments.size())) return nullptr;
    return MakeBuiltinCall(function, std::move(arguments));
}

RealTreePtr TreeBuilder::Variable() {
    const std::string_view name = PlainName();
    // Empty for object.member as well, which is why the member is tried only here. Member leaves
    // the cursor alone, so it is moved by hand.
    if (name.empty()) {
        std::optional<MemberSite> member = Member();
        if (!member) return nullptr;
        cursor_ = member->Member().end();
        return MakeMember(std::move(*member));
    }
    if (*name.end() == '[') {
        std::optional<ElementSite> element = Element();
        return element ? MakeElement(std::move(*element)) : nullptr;
    }
    cursor_ = name.end();
    return MakeNumberVariable(name);
}

std::optional<ElementSite> TreeBuilder::Element() {
    const std::string_view name = PlainName();
    if (KindOfName() != VarKind::Object) return std::nullopt;
    cursor_ = name.end();
    RealTreePtr index = Enclosed(']');
    // Only a single subscript fits an ElementSite: v[1] is taken, v[1][2] and v[1].x are not.
    if (!index || *cursor_ == '[' || *cursor_ == '.') return std::nullopt;
    return ElementSite(name, std::move(index));
}

// As the text reads a reference of one member: no subscript, no further member, no method call.
std::optional<MemberSite> TreeBuilder::Member() const {
    const std::string_view object = IdentifierAt(cursor_);
    if (!IsNameStart(*cursor_) || *cursor_ == '@' || *object.end() != '.' ||
        !IsNameStart(object.end()[1]) || FindMethodDot(cursor_))
        return std::nullopt;
    const std::string_view member = IdentifierAt(object.end() + 1);
    // The reference must end exactly where the member's name does, otherwise the site would stand
    // for only a part of it.
    if (ScanVarRefExtent(cursor_) != member.end() || *member.end() == '.' || *member.end() == '[')
        return std::nullopt;
    MemberSite site(object, member);
    // This lookup also fills in the entry number that the returned site carries, so its first use
    // can start from it.
    const VarEntry* entry = site.Find(context_);
    if (!entry || entry->kind != VarKind::Number) return std::nullopt;
    return site;
}

std::string_view TreeBuilder::PlainName() const {
    // The view lies in the line itself, so callers continue from name.end() and read the character
    // there. An empty result points nowhere, and its end must not be read.
    const std::string_view name = IdentifierAt(cursor_);
    const bool isPlain = IsNameStart(*cursor_) && *cursor_ != '@' && *name.end() != '.';
    return isPlain ? name : std::string_view();
}

VarKind TreeBuilder::KindOfName() const {
    VarRef variable;
    const Error error = FindOrCreateVar(context_, PlainName(), {VarKind::None}, variable);
    // A failed lookup counts as no kind, so the name is taken neither for a text nor for an
    // element.
    return Failed(error) ? VarKind::None : variable.Kind();
}

bool TreeBuilder::StartsText() const {
    if (StartsStringPiece(*cursor_)) return true;
    // A string variable with a subscript is not read as a text, nor is a name that looks like a
    // call.
    return KindOfName() == VarKind::String && *PlainName().end() != '[' &&
           !LooksLikeCall(cursor_, Place::Operand);
}

TextTreePtr TreeBuilder::Text() {
    std::vector<TextTreePtr> pieces;
    SkipBlanks(cursor_);
    do {
        pieces.push_back(Piece());
        if (!pieces.back()) return nullptr;
        SkipBlanks(cursor_);
    } while (Accept(cursor_, '+'));
    // A single piece is returned as it is; only two or more get a joining node. Since a piece must
    // follow each +, a text joined to a bare number gives no tree.
    return pieces.size() == 1 ? std::move(pieces.front()) : MakeJoined(std::move(pieces));
}

TextTreePtr TreeBuilder::Piece() {
    if (!StartsText() || *cursor_ == '$') return nullptr;
    if (*cursor_ == '#') {
        NumberFormat format;
        if (Failed(ParseNumberFormat(cursor_, format))) return nullptr;
        // The format applies to one operand only, so a + behind it is left to join the next piece.
        RealTreePtr operand = Real(Place::Operand);
        return operand ? MakeFormatted(format, std::move(operand)) : nullptr;
    }
    if (*cursor_ == '"') {
        // Without a closing quote the search stops at the terminator of the line, so reading
        // text.end() is still within it.
        const std::string_view text(cursor_ + 1, std::strcspn(cursor_ + 1, "\""));
        if (*text.end() != '"') return nullptr;
        cursor_ = text.end() + 1;
        // A quote, slash or digit right behind the closing quote means that the literal is not
        // finished: "a""b" stops at its second quote and is left to the evaluator.
        const bool goesOn = *cursor_ == '"' || *cursor_ == '/' || IsDigit(*cursor_);
        return goesOn ? nullptr : MakeLiteral(text);
    }
    const std::string_view name = PlainName();
    cursor_ = name.end();
    return MakeStringVariable(name);
}

bool TreeBuilder::Arguments(std::string_view signature, std::vector<Argument>& arguments) {
    const Signature slots(signature);
    for (const SignatureSlot& slot : slots.Slots()) {
        // The first argument has no comma before it, so it counts as given if anything stands
        // there; the later ones need a comma. With three slots, the last optional, (1,2) finds no
        // second comma and succeeds with two arguments.
        const bool isGiven =
            arguments.empty() ? !IsStatementEnd(*cursor_) && *cursor_ != ')' : Accept(cursor_, ',');
        if (!isGiven) return slot.isOptional;
        if (!OneArgument(slot.isAnyKind, arguments.emplace_back(slot.letter))) return false;
    }
    return true;
}

bool TreeBuilder::OneArgument(bool anyKind, Argument& argument) {
    if (argument.letter == 's') return (argument.text = Text()) != nullptr;
    if (!std::strchr("flb", argument.letter)) return false;

    // Where any kind is allowed, a name that stands alone is kept as a variable and not evaluated.
    // If more follows, as in a+1, the cursor has not moved and the argument is read as a number.
    if (const VarKind kind = KindOfName(); anyKind && kind != VarKind::Number) {
        const std::string_view name = PlainName();
        const Cursor next = name.empty() ? cursor_ : AfterBlanks(name.end());
        if (!name.empty() && (*next == ',' || *next == ')' || IsStatementEnd(*next))) {
            argument.variable = std::make_unique<VariableSite>(name);
            cursor_ = next;
            return true;
        }
    }
    return (argument.real = Real(Place::Statement)) != nullptr;
}

// Holds one level of an expression as a first operand and a flat list of operators with their
// right sides; what binds tighter sits inside the right side.
CallTreePtr TreeBuilder::Calling(ExpressionExtent extent, Flags<Want> want) {
    auto level = std::make_unique<CallTree>(CallTree{.extent = extent, .want = want});
    SkipBlanks(cursor_);
    const Cursor start = cursor_;
    if (StartsUserCall(extent) || StartsMethodCall(extent)) {
        level->call = UserCall();
        if (!level->call) return nullptr;
    } else if (!(level->first = Primary(extent))) {
        // Primary may have stopped anywhere. In (f(1)+2)*3 it fails inside the brackets, and
        // BracketedCalls must start again from the opening one.
        cursor_ = start;
        if (*cursor_ == '(') {
            if (!(level->bracketed = BracketedCalls())) return nullptr;
        } else if (!IsNameStart(*cursor_) || !LooksLikeCall(cursor_, extent.place) ||
                   !(level->builtin = BuiltinCalling())) {
            return nullptr;
        }
    }
    if (*cursor_ == '\'') return nullptr;
    level->firstEnd = cursor_;

    bool hasCall = level->call || level->bracketed || level->builtin;
    for (SkipBlanks(cursor_);;) {
        const ScannedOperator next = ScanOperator(cursor_);
        if (!next.BindsWithin(extent)) break;
        if (next.what.op == Op::Unknown) return nullptr;
        cursor_ = next.end;
        CallTree::Step& step = level->steps.emplace_back(next.what, next.precedence);
        if (!CallingOperand(ExpressionExtent::RightOf(next.precedence), step.right)) return nullptr;
        hasCall |= step.right.calls != nullptr;
    }
    level->end = cursor_;
    // Without a call the level is dropped, even if it was read to its end: 2+3 belongs to Real,
    // while 2+f(1) stays here because the right side of its step calls.
    return hasCall ? std::move(level) : nullptr;
}

CallTreePtr TreeBuilder::CallingText(ExpressionExtent extent) {
    auto level = std::make_unique<CallTree>(CallTree{.extent = extent});
    bool hasCall = false;
    do {
        SkipBlanks(cursor_);
        CallTree::TextPiece& piece = level->pieces.emplace_back();
        piece.start = cursor_;
        // The first piece is read as the value of the expression, the others as pieces.
        if (StartsUserCall(level->pieces.size() == 1 ? extent : Place::Operand)) {
            if (!(piece.call = UserCall()) || *cursor_ == '\'') return nullptr;
            hasCall = true;
        } else if (!(piece.text = Piece())) {
            return nullptr;
        }
        piece.end = cursor_;
        SkipBlanks(cursor_);
    } while (Accept(cursor_, '+'));
    level->firstEnd = level->pieces.front().end;
    level->end = cursor_;
    // A call alone could return either kind, so f(1) is refused here; in "n="+f(1) the join
    // settles that texts are meant.
    const bool isWhole = level->pieces.size() > 1 && IsStatementEnd(*cursor_);
    return hasCall && isWhole ? std::move(level) : nullptr;
}

bool TreeBuilder::CallingArguments(const Signature& signature, CallingParameters& list) {
    // Only the address is kept, so the signature must outlive the list.
    list.signature = &signature;
    bool hasCall = false;
    bool holdsOther = false;  // A text or a variable.
    for (const SignatureSlot& slot : signature.Slots()) {
        const bool isGiven = list.parameters.empty() ? !IsStatementEnd(*cursor_) && *cursor_ != ')'
                                                     : Accept(cursor_, ',');
        if (!isGiven) {
            if (!slot.isOptional) return false;
            break;
        }
        CallingParameters::Parameter& parameter = list.parameters.emplace_back();
        parameter.isAnyKind = slot.isAnyKind;
        parameter.start = cursor_;
        parameter.tree.letter = slot.letter;
        if (!OneArgument(slot.isAnyKind, parameter.tree)) {
            // The failed reading may have moved the cursor and filled part of the tree; both are
            // reset before the calling one starts.
            cursor_ = parameter.start;
            parameter.tree = Argument{.letter = slot.letter};
            const bool wantsOperand = slot.letter == 'f' && !slot.isAnyKind;
            // A parameter that calls may follow numbers and other calls, but no text or variable.
            // The flag is raised after each parameter, so a text behind the last call is still
            // accepted.
            if (!std::strchr("flb", slot.letter) || holdsOther ||
                !(parameter.calls = Calling(
                      Place::Statement, wantsOperand ? Flags<Want>(Want::Operand) : Flags<Want>())))
                return false;
            hasCall = true;
        }
        holdsOther |= !parameter.calls && !parameter.tree.real;
        parameter.end = cursor_;
    }
    list.end = cursor_;
    // A list without any call is refused even if it fits, since Arguments covers that case.
    return hasCall;
}

// A built-in that a real tree would take, if its parameters did not call.
std::unique_ptr<BuiltinCallSite> TreeBuilder::BuiltinCalling() {
    const Command function = ResolveBuiltin(cursor_);
    const Attributes attributes = AttributesOf(function);
    const bool mayBePure = attributes.Any(Attribute::Pure | Attribute::PureWithoutOptions);
    if (!mayBePure || !Accept(cursor_, '(')) return nullptr;
    CallingParameters parameters;
    if (!CallingArguments(BuiltinSignature(function), parameters) || *cursor_ != ')')
        return nullptr;
    // Both positions mark the closing bracket itself, while the cursor goes on behind it.
    parameters.close = parameters.end = cursor_++;
    if (!IsPureCall(function, parameters.parameters.size())) return nullptr;
    return std::make_unique<BuiltinCallSite>(function, std::move(parameters));
}

bool TreeBuilder::CallingOperand(ExpressionExtent extent, CallTree::Operand& operand) {
    operand.start = cursor_;
    // The call-free reading comes first, so a nested level is built only for an operand that needs
    // one.
    if (!(operand.real = Real(extent))) {
        cursor_ = operand.start;
        if (!(operand.calls = Calling(extent, Want::Operand))) return false;
    }
    operand.end = cursor_;
    return true;
}

// (expression), where the expression calls functions of the macro.
CallTreePtr TreeBuilder::BracketedCalls() {
    ++cursor_;
    CallTreePtr inner = Calling(Place::Bracketed);
    if (!inner || *AfterBlanks(cursor_) != ')') return nullptr;
    cursor_ = AfterBlanks(cursor_) + 1;
    return inner;
}

// A function that the macro has defined, called by a plain name.
bool TreeBuilder::StartsUserCall(ExpressionExtent extent) const {
    const std::string_view name = IdentifierAt(cursor_);
    if (!IsNameStart(*cursor_) || *cursor_ == '@' || *name.end() != '(') return false;
    if (!LooksLikeCall(cursor_, extent.place) || FindKeyword(name) != Command::None) return false;
    // ResolveBuiltin moves the cursor it is given, so it gets a copy. Keywords and built-ins take
    // precedence over a label of the same name.
    Cursor probe = cursor_;
    if (ResolveBuiltin(probe) != Command::None || !context_.labels) return false;
    const LabelId label = context_.labels->Find(name);
    // A name that the labels do not know yet, or know as something other than a function, is not
    // taken for a call.
    return label != kNoEntry && (*context_.labels)[label].isFunction;
}

// object.method(, where the object is a plain name, as ResolveKeyword reads a method call.
bool TreeBuilder::StartsMethodCall(ExpressionExtent extent) const {
    const std::string_view object = IdentifierAt(cursor_);
    if (!IsNameStart(*cursor_) || *cursor_ == '@' || *object.end() != '.') return false;
    const std::string_view method = IdentifierAt(object.end() + 1);
    // Only the form is checked here, not whether the object has such a method.
    return !method.empty() && *method.end() == '(' && FindMethodDot(cursor_) == object.end() &&
           LooksLikeCall(cursor_, extent.place);
}

std::unique_ptr<UserCallSite> TreeBuilder::UserCall() {
    const std::string_view name = IdentifierAt(cursor_);
    const std::string_view method =
        *name.end() == '.' ? IdentifierAt(name.end() + 1) : std::string_view();
    // The +1 steps over the opening bracket unseen, so StartsUserCall or StartsMethodCall must
    // have confirmed it before.
    cursor_ = AfterBlanks((method.empty() ? name : method).end() + 1);
    std::vector<UserCallSite::Parameter> arguments;
    if (*cursor_ != ')') {
        do {
            // Tested before the argument is added, so exactly kMostArguments fit and one more
            // makes the call fail.
            if (arguments.size() == UserCallSite::kMostArguments) return nullptr;
            if (!UserArgument(arguments.emplace_back())) return nullptr;
        } while (Accept(cursor_, ','));
    }
    if (*cursor_++ != ')') return nullptr;
    if (method.empty()) return std::make_unique<UserCallSite>(name, std::move(arguments));
    return std::make_unique<UserCallSite>(name, method, std::move(arguments));
}

bool TreeBuilder::UserArgument(UserCallSite::Parameter& argument) {
    argument.start = AfterBlanks(cursor_);
    // Three readings are tried in turn from the same start: a number, a text, then an expression
    // with calls. What follows a number is checked by UserCall, which expects a comma or the
    // closing bracket.
    if (!(argument.real = Real(Place::UserArgument))) {
        cursor_ = argument.start;
        // A text that stops short of the argument's end is only the beginning of something else.
        // It is dropped, so that a successful argument holds just one of the three trees.
        if (!(argument.text = Text()) || (*cursor_ != ',' && *cursor_ != ')')) {
            argument.text = nullptr;
            cursor_ = argument.start;
            if (!(argument.calls = Calling(Place::UserArgument))) return false;
        }
    }
    argument.end = cursor_;
    return true;
}

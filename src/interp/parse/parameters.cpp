#include "interp/parse/parameters.h"

#include "base/scoped.h"
#include "base/text.h"
#include "interp/dispatch.h"
#include "interp/host.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/expressions/string_expression.h"
#include "interp/parse/var_ref.h"
#include "interp/values/language_tables.h"

namespace {

// A shorter string is passed as a copy; a longer one is read from its variable when it is needed.
constexpr size_t kCopiedTextLength = 64;

constexpr bool EndsParameters(char c) {
    return IsStatementEnd(c) || c == ')' || c == ']' || c == ';';
}

VarKind KindForLetter(char letter) {
    return letter == 'v' ? VarKind::Number : letter == '$' ? VarKind::String : VarKind::Object;
}

// Parses one parameter.
class ValueParser {
public:
    ValueParser(Invocation& invocation, Cursor& cursor, Place place, const SignatureSlot& expected)
        : call_(invocation),
          context_(invocation.context),
          cursor_(cursor),
          place_(place),
          anyKind_(expected.isAnyKind || expected.letter == 'p'),
          onlyRead_(expected.letter == 'M'),
          param_(invocation.Add()) {
        param_.letter = ToLower(expected.letter);
    }

    Error Parse(bool isOptional) {
        switch (param_.letter) {
            case 'v':
            case '$':
            case 'm': return ParseVariable(isOptional);
            case 's': return anyKind_ ? ParseExpression(true) : ParseText();
            case 'n': return ParseLabel();
            case 'k': return ParseName();
            case 'a': return ParseRaw();
            case 'c': return ParseObsoleteKeyword();
            default: return ParseExpression(anyKind_);
        }
    }

private:
    // A value of any kind is taken as it is; otherwise it must be a number or an array.
    Error ParseExpression(bool takesAnyKind) {
        Value& value = param_.value;
        const bool wantsOperand = !takesAnyKind && param_.letter == 'f';
        RETURN_IF_FAILED(EvalExpr(context_, cursor_, place_, value,
                                  wantsOperand ? Want::Operand : Flags<Want>()));
        if (takesAnyKind) {
            return value.kind == ValueKind::Undefined ? Error::WrongParameterType : Error::None;
        }
        return TakeAsNumber(context_, param_.letter, value);
    }

    Error ParseText() {
        Value& value = param_.value;
        RETURN_IF_FAILED(EvalStrExpr(context_, cursor_, value));
        if (value.var.Kind() != VarKind::String) return Error::None;
        const size_t length = StrLenLimit(value.Text(), kCopiedTextLength);
        if (length == kCopiedTextLength) return Error::None;
        if (const char* copy = context_.eval->scratch.Push({value.Text(), length})) {
            value = Value::FromText(copy);
        }
        return Error::None;
    }

    Error ParseLabel() {
        std::string name(DottedIdentifierAt(cursor_));
        if (name.empty()) return Error::BadSymbolName;
        if (!context_.labels) return Error::SymbolOutsideMacro;
        cursor_ += name.size();
        RETURN_IF_FAILED(AppendSubscripts(context_, cursor_, name));
        param_.label = context_.labels->FindOrAdd(name);
        return param_.label != kNoEntry ? Error::None : Error::OutOfMemory;
    }

    Error ParseName() {
        const bool isQuoted = *cursor_ == '"';
        if (isQuoted) return ParseText();
        const Cursor end = ScanVarRefExtent(cursor_ + (*cursor_ == '!'));
        if (!end) return Error::BadBracket;
        if (end == cursor_) return Error::BadSymbolName;
        const char* copy = context_.eval->scratch.Push({std::exchange(cursor_, end), end});
        if (!copy) return Error::StringOverflow;
        param_.value = Value::FromText(copy);
        return Error::None;
    }

    Error ParseRaw() {
        const Cursor end = FindClosingParen(cursor_);
        param_.raw = {std::exchange(cursor_, end), end};
        return Error::None;
    }

    Error ParseObsoleteKeyword() {
        if (ResolveBuiltin(cursor_) == Command::None) return Error::UnknownCommand;
        param_.value = Value::FromReal(-1);
        g_Host->ShowBox(nullptr, "Obsolete: typ 'c'", "", MB_OK);
        return Error::None;
    }

    // Whether more than a variable stands at the cursor, or something else altogether.
    bool IsExpression() const {
        const Cursor end = IsNameStart(*cursor_) ? ScanVarRefExtent(cursor_) : nullptr;
        if (!end) return true;
        const Cursor next = AfterBlanks(end);
        if (EndsParameters(*next) || *next == ',') return false;
        return anyKind_ || *next == '(' || *next == '\'' || ScanOperator(next).what.op != Op::None;
    }

    // `.v` given `0`: an optional variable that is left out.
    bool StandsForNoVariable(bool isOptional) const {
        return isOptional && !anyKind_ && *cursor_ == '0';
    }

    // `?v` given `x + 1`, or `m` given `Vector(3)`: a value in place of the variable.
    bool HasValueInPlaceOfVariable() const {
        return (anyKind_ || param_.letter == 'm') && IsExpression();
    }

    Error ParseVariable(bool isOptional) {
        if (StandsForNoVariable(isOptional)) return ParseExpression(false);
        if (HasValueInPlaceOfVariable()) return ParseInPlaceOfVariable();

        Reference& reference = param_.part;
        const LookUp lookUp{KindForLetter(param_.letter), !onlyRead_, onlyRead_};
        RETURN_IF_FAILED(ParseVarRef(context_, cursor_, lookUp, reference));
        if (reference.kind == RefKind::Missing) return Error::WrongParameterType;
        if (reference.kind != RefKind::Variable) return BindPart(reference);
        return BindVariable(std::exchange(reference, {}).var);
    }

    // `m` given `a + b` takes any value, but only an array unless `?m`; `?v` and `?$` want a
    // number.
    Error ParseInPlaceOfVariable() {
        RETURN_IF_FAILED(ParseExpression(param_.letter == 'm'));
        return anyKind_ || param_.value.Vector() ? Error::None : Error::WrongParameterType;
    }

    Error BindVariable(VarRef variable) {
        param_.value = Value::FromVariable(variable);
        const VarKind wanted = KindForLetter(param_.letter);
        if (anyKind_ || variable.Kind() == wanted) return Error::None;
        if (wanted == VarKind::String && variable.HasText()) return Error::None;
        if (onlyRead_) return Error::WrongParameterType;

        // A complex number keeps its real part. A plain vector is not given up for a number.
        if (const VectorBlock* block = variable.Vector(); block && wanted == VarKind::Number) {
            if (block->elemType < ElemType::RealMatrix) return Error::WrongParameterType;
            variable.SetNumber(block->elemType == ElemType::RawDouble ? VectGetDouble(block, 0)
                                                                      : 0);
        }
        return variable.ChangeVarKind(wanted);
    }

    // Anything but a whole variable.
    Error BindPart(Reference& part) {
        const bool isRange = part.kind == RefKind::Substring || part.kind == RefKind::Selection;
        const bool isWritable = part.kind != RefKind::System && part.kind != RefKind::ListItem;
        if (param_.letter == 'v' && isWritable && part.kind != RefKind::Substring) {
            return context_.eval->statement->AddWriteBack(part, param_.writeBack);
        }
        if (isRange && call_.Count() == 1 &&
            AttributesOf(call_.command).Has(Attribute::AssignsRanges))
            return Error::None;

        const bool isOnlyRead = onlyRead_ || (isRange && IsFunction(call_.command));
        if (!isOnlyRead && (!anyKind_ || isRange)) return Error::WrongParameterType;
        RETURN_IF_FAILED(ReadReference(context_, std::exchange(part, {}), param_.value));
        return anyKind_ || param_.value.Vector() ? Error::None : Error::WrongParameterType;
    }

    Invocation& call_;
    MacroContext& context_;
    Cursor& cursor_;
    const Place place_;
    const bool anyKind_;
    const bool onlyRead_;
    Param& param_;
};

// The rules by which a bracket directly behind the keyword encloses the whole list.

// `Stop()`: nothing inside.
bool IsEmptyList(Cursor inside, Cursor close) { return inside == close; }

// `Add(x, 1)`: a comma at the brackets' own level.
bool HasSeveralParameters(Cursor inside, Cursor close) {
    return FindClosingParen(inside, ',') != close;
}

// `sin(x) + 1`: a function of one parameter, which is a single operand unless it is bracketed.
bool TakesOneOperand(Place place) { return place == Place::SoleArgument; }

// `log(x) * 2` in an expression: the first may be all, as in "f.f", ".l", "!" or "s", not "n.a".
bool FirstMayBeAll(const Signature& signature, Place place) {
    const SignatureSlot& first = signature[0];
    const SignatureSlot& second = signature[1];
    const bool mayBeAll = first.isOptional || (second.isOptional && second.letter != 'a') ||
                          first.letter == '!' || signature.Text() == "s";
    return IsInsideExpression(place) && mayBeAll;
}

// `Pause(5)`: nothing of the statement follows the brackets.
bool EndsParameterText(Cursor close) { return EndsParameters(*AfterBlanks(close + 1)); }

// Walks the signature and the text side by side.
class ListParser {
public:
    ListParser(Invocation& invocation, Cursor& cursor, const Signature& signature, Place place)
        : call_(invocation), cursor_(cursor), signature_(signature), place_(place) {}

    Error Parse() {
        SkipBlanks(cursor_);
        SignatureSlot expected = NextExpected();
        if (*cursor_ == '(' && call_.Count() == 0) RETURN_IF_FAILED(EnterBrackets());
        return ParseFrom(expected, true);
    }

    // Behind the parameters that the call holds already, inside the brackets that end at `close`.
    Error ParseRest(Cursor close) {
        next_ = static_cast<size_t>(call_.Count());
        close_ = close;
        return ParseFrom(NextExpected(), false);
    }

private:
    Error ParseFrom(SignatureSlot expected, bool isFirst) {
        for (; expected.letter != '\0'; isFirst = false) {
            if (!isFirst) Accept(cursor_, ',');
            if (EndsParameters(*cursor_)) {
                RETURN_IF_FAILED(CheckMayBeOmitted(expected));
            } else {
                if (expected.letter == '!') RETURN_IF_FAILED(ReadKindFromText(isFirst, expected));
                RETURN_IF_FAILED(ParseOne(expected));
            }
            expected = NextExpected();
        }
        return Finish();
    }

    // Gives no letter once the signature is used up.
    SignatureSlot NextExpected() {
        if (next_ < signature_.Count()) return signature_[next_++];
        leavesRest_ = signature_.LeavesRest() && !isTextUsedUp_;
        return {};
    }

    // Brackets enclose the list, or begin the first parameter: `Add(x, 1)`, `Add (x + 1)*2, 1`.
    Error EnterBrackets() {
        const Cursor close = MatchBracket(cursor_);
        if (!close) return Error::BadBracket;
        const Cursor inside = AfterBlanks(cursor_ + 1);

        const bool encloses = IsEmptyList(inside, close) || HasSeveralParameters(inside, close) ||
                              TakesOneOperand(place_) || FirstMayBeAll(signature_, place_) ||
                              EndsParameterText(close);
        if (encloses) {
            cursor_ = inside;
            close_ = close;
            place_ = Place::Statement;
        }
        return Error::None;
    }

    Error CheckMayBeOmitted(const SignatureSlot& expected) {
        if (expected.letter == 's' && !expected.isOptional) return Error::None;
        next_ = signature_.Count();
        isTextUsedUp_ = true;
        return expected.isOptional || expected.letter == '!' ? Error::None
                                                             : Error::NotEnoughParameters;
    }

    // <s>"text", <?v>x, or without a prefix an integer of any kind. Unless it is the first letter,
    // "!" stands for all the parameters that follow.
    Error ReadKindFromText(bool isFirst, SignatureSlot& expected) {
        if (!isFirst) --next_;
        expected.letter = 'l';
        expected.isAnyKind = true;
        if (*cursor_ != '<') return Error::None;

        expected.isAnyKind = *++cursor_ == '?';
        cursor_ += expected.isAnyKind;
        expected.letter = *cursor_;
        if (expected.letter == '\0' || *++cursor_ != '>') return Error::BadParameters;
        SkipBlanks(++cursor_);
        return Error::None;
    }

    Error ParseOne(const SignatureSlot& expected) {
        int& slots = call_.context.eval->parameterSlots;
        if (slots == kMaxParams || call_.Count() == kMaxParams) return Error::ParameterOverflow;
        RETURN_IF_FAILED(ValueParser(call_, cursor_, place_, expected).Parse(expected.isOptional));
        ++slots;
        SkipBlanks(cursor_);

        if (expected.Lower() != 'i' || expected.hasWideIntegers) return Error::None;
        const int64_t value = call_.Int64(call_.Count() - 1);
        return value >= INT16_MIN && value <= UINT16_MAX ? Error::None : Error::IntegerOverflow;
    }

    Error Finish() {
        const bool mustEnd = place_ == Place::Statement && !leavesRest_;
        if (mustEnd && (close_ ? cursor_ != close_ : !EndsParameters(*cursor_))) {
            return Error::TooManyParameters;
        }
        if (close_) cursor_ = close_ + 1;
        for (int k = 0; k + 1 < call_.Count(); ++k) {
            RETURN_IF_FAILED(call_.MutableValue(k).Refresh());
        }
        return Error::None;
    }

    Invocation& call_;
    Cursor& cursor_;
    const Signature& signature_;
    Place place_;
    size_t next_ = 0;            // The slot of the next parameter.
    Cursor close_ = nullptr;     // Of brackets that enclose the list.
    bool isTextUsedUp_ = false;  // Before the signature was.
    bool leavesRest_ = false;
};

}  // namespace

Error ParseParams(Invocation& invocation, Cursor& cursor, const Signature& signature, Place place) {
    const ScopedValue slots(invocation.context.eval->parameterSlots);
    return ListParser(invocation, cursor, signature, place).Parse();
}

Error ParseRestOfParams(Invocation& invocation, Cursor& cursor, const Signature& signature,
                        Cursor close) {
    return ListParser(invocation, cursor, signature, Place::Statement).ParseRest(close);
}

// A built-in's signature was taken apart when the language tables were read.
Error ParseParams(Invocation& invocation, Cursor& cursor, std::string_view signature, Place place) {
    if (const Signature* builtin = FindBuiltinSignature(signature)) {
        return ParseParams(invocation, cursor, *builtin, place);
    }
    return ParseParams(invocation, cursor, Signature(signature), place);
}

Place ArgumentPlace(const Signature& signature) {
    return signature.LetterCount() > 1 ? Place::Argument : Place::SoleArgument;
}

// Counted without taking the text apart, for this is asked at every call of a function.
Place ArgumentPlace(std::string_view signature) {
    return CountLetters(signature) > 1 ? Place::Argument : Place::SoleArgument;
}

Error TakeAsNumber(MacroContext& context, char letter, Value& value) {
    if (value.IsScalar()) return Error::None;
    if (value.kind == ValueKind::Undefined) return Error::WrongParameterType;
    if (value.Text() || value.kind == ValueKind::Variable) return Error::WrongParameterType;
    if (value.kind == ValueKind::Block) RETURN_IF_FAILED(ObjectToNumber(context, value));
    const bool refusesArrays = letter == 'l' || letter == 'b';
    return value.IsArray() && refusesArrays ? Error::BadParameters : Error::None;
}

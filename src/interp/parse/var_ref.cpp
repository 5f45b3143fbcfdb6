#include "interp/parse/var_ref.h"

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/operands/subscripts.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/scopes.h"
#include "interp/run/status_cells.h"
#include "interp/values/handles.h"
#include "interp/values/objects.h"
#include "interp/values/string_list.h"
#include "platform/native/stack_space.h"

namespace {

// A single integer in square brackets. The cursor stands at the "[".
Error ParseIndex(MacroContext& context, Cursor& cursor, int32_t& index) {
    if (*AfterBlanks(++cursor) == ':') return Error::WrongParameterType;
    Value value;
    RETURN_IF_FAILED(EvalOperand(context, cursor, Place::Bracketed, value, Want::NewVariable));
    const auto rounded = RoundToInt32Checked(value.re, UnsignedRange::Accept);
    if (!rounded.Fits()) return Error::IntegerOverflow;
    if (*cursor != ']') return Error::BadBracket;
    ++cursor;
    index = rounded.value;
    return Error::None;
}

Error AppendSubscript(std::string& name, int32_t index) {
    if (index < 0) return Error::NegativeIndex;
    name += "[" + std::to_string(index) + "]";
    return Error::None;
}

bool TakesSubscripts(VarRef variable) {
    const VectorBlock* block = variable.Vector();
    return block ? block->elemType != ElemType::RawDouble : variable.Kind() == VarKind::String;
}

// Reads one reference, a name at a time.
class ReferenceParser {
public:
    ReferenceParser(MacroContext& context, Cursor& cursor, LookUp lookUp, Reference& reference)
        : context_(context), cursor_(cursor), lookUp_(lookUp), reference_(reference) {}

    Error Parse() {
        if (*cursor_ == '!') return ParseSystemVariable();
        if (cursor_[0] == '.' && cursor_[1] == '{') RETURN_IF_FAILED(EnterNumberedTable());
        RETURN_IF_FAILED(ParseName());
        while (MemberFollows()) RETURN_IF_FAILED(ParseMember());
        const bool strayDot = *cursor_ == '.' && ScanOperator(cursor_).what.op == Op::None;
        return strayDot ? Error::UnknownOperator : Error::None;
    }

private:
    bool MemberFollows() const {
        return cursor_[0] == '.' && (IsNameStart(cursor_[1]) || cursor_[1] == '[');
    }

    Error Find(std::string_view name, LookUp lookUp) {
        VarRef variable;
        if (!isMember_) {
            RETURN_IF_FAILED(FindOrCreateVar(context_, name, lookUp, variable));
        } else if (VarTable* members = context_.run->objects.Members(object_)) {
            RETURN_IF_FAILED(FindOrCreateIn(*members, name, lookUp, variable));
        }
        reference_ = {.kind = variable ? RefKind::Variable : RefKind::Missing, .var = variable};
        return Error::None;
    }

    // Where a subscript has nothing to select from, it becomes a part of the name: a[3].
    Error ParseName() {
        std::string_view name = IdentifierAt(cursor_);
        if (name.empty()) return *cursor_ == ')' ? Error::BadBracket : Error::BadSymbolName;
        cursor_ = name.end();

        std::string subscripted;
        while (*cursor_ == '[') {
            RETURN_IF_FAILED(Find(name, {VarKind::None}));
            if (TakesSubscripts(reference_.var)) {
                return ParseSubscript(context_, ++cursor_, reference_);
            }
            RETURN_IF_FAILED(ParseIndex(context_, cursor_, reference_.index));
            if (context_.run->lists.Table(reference_.var.GetNumber())) {
                reference_.kind = RefKind::ListItem;
                return Error::None;
            }
            if (subscripted.empty()) subscripted = name;
            RETURN_IF_FAILED(AppendSubscript(subscripted, reference_.index));
            name = subscripted;
        }
        if (!MemberFollows()) return Find(name, lookUp_);
        return Find(name, {.kind = VarKind::Number, .create = lookUp_.create});
    }

    Error ParseMember() {
        if (reference_.kind == RefKind::Variable && lookUp_.create) {
            if (reference_.var.Kind() != VarKind::Number) return Error::WrongParameterType;
            RETURN_IF_FAILED(context_.run->objects.Create(reference_.var));
        }
        Value holder;
        RETURN_IF_FAILED(ReadReference(context_, reference_, holder));
        object_ = holder.kind == ValueKind::Real ? holder.re : 0;
        isMember_ = true;
        return *++cursor_ == '[' ? ParseNumberedMember() : ParseName();
    }

    // object.[n]
    Error ParseNumberedMember() {
        int32_t number;
        RETURN_IF_FAILED(ParseIndex(context_, cursor_, number));
        const VarTable* members = context_.run->objects.Members(object_);
        const VarRef member = members ? (*members)[number] : VarRef();
        if (!member.Exists()) return Error::BadIndex;

        ResultCells& cells = context_.run->cells;
        cells.results[0] = static_cast<int32_t>(member.Kind());
        cells.results[1] = static_cast<int32_t>(ReferenceWord(member));
        context_.eval->lastMemberName = member.Name();
        reference_ = {.kind = RefKind::Variable, .var = member};
        return Error::None;
    }

    // .{n}member, with the object's place in the registry.
    Error EnterNumberedTable() {
        cursor_ += 2;
        const auto slot = ParseUnsigned(IdentifierAt(cursor_), 10);
        cursor_ += slot.length;
        if (!Accept(cursor_, '}')) return Error::BadBracket;
        Accept(cursor_, '.');
        if (!context_.run->objects.MembersAt(slot.value)) return Error::WrongParameterType;
        object_ = kObjectHandles.Handle(slot.value);
        isMember_ = true;
        return Error::None;
    }

    Error ParseSystemVariable() {
        const std::string_view name = IdentifierAt(cursor_ + 1);
        reference_ = {.kind = RefKind::System, .sysVar = FindSysVar(name)};
        if (reference_.sysVar == SysVar::None) return Error::BadSymbolName;
        cursor_ = name.end();
        return *cursor_ == '[' ? ParseIndex(context_, cursor_, reference_.index) : Error::None;
    }

    MacroContext& context_;
    Cursor& cursor_;
    const LookUp lookUp_;
    Reference& reference_;
    bool isMember_ = false;
    double object_ = 0;  // Whose member the next name is.
};

Value ValueOfObject(VarRef variable, const VectorBlock& block) {
    if (block.elemType == ElemType::RawDouble && block.count == 2) {
        return Value::FromComplex(*block.Data<Complex>());
    }
    const bool isOperand =
        block.IsHn() || block.IsComplex() || block.elemType == ElemType::RealMatrix;
    return isOperand ? Value::Lend(variable) : Value::FromVariable(variable);
}

Value ValueOfVariable(VarRef variable) {
    const VarKind kind = variable.Kind();
    if (kind == VarKind::Number) return Value::FromReal(variable.GetNumber());
    if (kind == VarKind::String) return Value::FromVariable(variable);
    if (const VectorBlock* block = variable.Vector()) return ValueOfObject(variable, *block);
    return {.kind = ValueKind::Undefined};
}

Error TextValue(const char* text, Value& value) {
    value = Value::FromText(text ? text : "");
    return text ? Error::None : Error::StringOverflow;
}

Error ExternalFunctionAddress(MacroContext& context, Cursor& cursor, void*& address) {
    Keyword keyword;
    RETURN_IF_FAILED(ResolveKeyword(context, cursor, keyword));
    if (keyword.kind != Keyword::Kind::External) return Error::UndefinedVariable;
    if (!g_Hooks.findExternal) return Error::NotSupported;
    return g_Hooks.findExternal(keyword.declaration, address);
}

Error ElementAddress(const Reference& element, void*& address) {
    VectorBlock* block = element.var.Vector();
    if (!block || block->aux != 0) return Error::WrongParameterType;
    if (element.index >= block->count) return Error::BadIndex;
    address = block->Data() + int64_t{element.index} * VectElemSize(block->elemType);
    return Error::None;
}

// What has no place of its own is given the address of a copy.
Error AddressOfCopy(MacroContext& context, const Reference& reference, void*& address) {
    static double numberCell;
    Value value;
    RETURN_IF_FAILED(ReadReference(context, reference, value));
    numberCell = value.re;
    address = value.Text() ? const_cast<char*>(value.Text()) : static_cast<void*>(&numberCell);
    return Error::None;
}

}  // namespace

Error ParseVarRef(MacroContext& context, Cursor& cursor, LookUp lookUp, Reference& reference) {
    if (IsStackNearlyFull()) return Error::OutOfMemory;
    if (context.eval->flags.Has(Interp::Quiet)) lookUp.create = false;

    if (Accept(cursor, '(')) {
        RETURN_IF_FAILED(ParseVarRef(context, cursor, lookUp, reference));
        return Accept(cursor, ')') ? Error::None : Error::BadBracket;
    }
    RETURN_IF_FAILED(ReferenceParser(context, cursor, lookUp, reference).Parse());
    SkipBlanks(cursor);
    return Error::None;
}

Error AppendSubscripts(MacroContext& context, Cursor& cursor, std::string& name) {
    while (*cursor == '[') {
        int32_t index;
        RETURN_IF_FAILED(ParseIndex(context, cursor, index));
        RETURN_IF_FAILED(AppendSubscript(name, index));
    }
    return Error::None;
}

Error FindVariable(MacroContext& context, std::string_view name, LookUp lookUp,
                   Reference& reference) {
    const std::string text(name);
    Cursor cursor = AfterBlanks(text.c_str());
    RETURN_IF_FAILED(ParseVarRef(context, cursor, lookUp, reference));
    return *cursor ? Error::BadSymbolName : Error::None;
}

Error ReadReference(MacroContext& context, const Reference& reference, Value& value) {
    switch (reference.kind) {
        case RefKind::Missing:
        case RefKind::Variable: value = ValueOfVariable(reference.var); return Error::None;
        case RefKind::Element: {
            const VectorBlock* block = reference.var.Vector();
            if (!block || block->aux != 0) return Error::WrongParameterType;
            value = Value::FromReal(0);
            value.re = VectGetDouble(block, reference.index, &value.ext);
            return Error::None;
        }
        case RefKind::Character:
            value = Value::FromReal(ReadCharacter(reference));
            return Error::None;
        case RefKind::Substring:
            return TextValue(
                context.eval->scratch.Push(SubstringText(reference), StrScratch::kCopyLimit),
                value);
        case RefKind::Selection: return ReadIndexed(context, reference, value);
        case RefKind::ListItem: {
            std::string_view item;
            RETURN_IF_FAILED(
                context.run->lists.GetItem(reference.var.GetNumber(), reference.index, item));
            return TextValue(context.eval->KeepText(item), value);
        }
        case RefKind::System:
            return ReadSystemVariable(context, reference.sysVar, reference.index, value);
    }
    return Error::Internal;
}

Error VarPtr(MacroContext& context, Cursor& cursor, void*& address) {
    if (*cursor == '.') return ExternalFunctionAddress(context, cursor, address);

    const Cursor start = cursor;
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(context, cursor, {.isOperand = true}, reference));
    switch (reference.kind) {
        case RefKind::Missing: return ExternalFunctionAddress(context, cursor = start, address);
        case RefKind::Variable:
            address = reference.var.Address();
            return address ? Error::None : Error::WrongParameterType;
        case RefKind::Element: return ElementAddress(reference, address);
        case RefKind::Character: return CharacterAddress(reference, address);
        case RefKind::Selection: {
            double* element = nullptr;
            RETURN_IF_FAILED(IndexedElemAddress(reference, element));
            address = element;
            return Error::None;
        }
        default:
            if (reference.sysVar == SysVar::Result && reference.index != -1) {
                auto& results = context.run->cells.results;
                address = &results[reference.index & (results.size() - 1)];
                return Error::None;
            }
            return AddressOfCopy(context, reference, address);
    }
}

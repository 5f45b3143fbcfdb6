#include "interp/parse/assignment.h"

#include <cstring>

#include "base/numbers/convert.h"
#include "base/scoped.h"
#include "interp/hooks.h"
#include "interp/operands/hn_operands.h"
#include "interp/operands/subscripts.h"
#include "interp/operands/vector_assignment.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/expressions/string_expression.h"
#include "interp/parse/var_ref.h"
#include "interp/values/handles.h"
#include "interp/values/objects.h"
#include "interp/values/string_list.h"

namespace {

// A byte string that a function has just made is a vector here, so that `s = BigString(n)` works.
bool IsText(const Value& value) { return value.kind != ValueKind::Block && value.Text(); }

Error StoreComplex(VarRef variable, Complex z) {
    RETURN_IF_FAILED(variable.ChangeVarKind(VarKind::Object));
    VectorBlock*& block = *variable.Holder();
    if (Failed(VectAlloc(block, 2, ElemType::RawDouble))) return Error::CannotCreateVector;
    block->CopyShapeFrom({});
    *block->Data<Complex>() = z;
    return Error::None;
}

Error AssignConverting(VarRef variable, const Value& value) {
    if (value.IsComplex()) return StoreComplex(variable, value.AsComplex());
    if (IsText(value)) return variable.SetText(value.Text());
    if (const VectorBlock* source = value.Vector()) {
        RETURN_IF_FAILED(variable.ChangeVarKind(VarKind::Object));
        return AssignVector(*variable.Holder(), *source, AssignMode::Convert);
    }
    variable.SetNumber(value.re);
    return Error::None;
}

Error AssignKeepingNumber(ObjectTable& objects, VarRef variable, const Value& value) {
    if (const char* text = value.Text()) {
        variable.SetNumber(static_cast<uint8_t>(*text));
    } else if (kObjectHandles.Slot(value.re)) {
        return objects.CopyMembers(value.re, variable, CopyMode::Replace);
    } else {
        variable.SetNumber(value.kind == ValueKind::Variable ? VectGetDouble(value.Vector(), 0)
                                                             : value.re);
    }
    return Error::None;
}

// A number replaces every character; a vector gives one character for each element.
Error AssignToString(VarRef variable, const Value& value) {
    if (const char* text = value.Text()) return variable.SetText(text);
    const VectorBlock* source = value.Vector();
    if (!source) {
        const size_t length = variable.Length();
        std::memset(variable.Text(), RoundToInt(value.re), length);
        return Error::None;
    }
    RETURN_IF_FAILED(variable.GrowStringVar(source->count));
    char* text = variable.Text();
    for (int64_t k = 0; k < source->count; ++k) {
        text[k] = static_cast<char>(ToElement<uint8_t>(VectGetDouble(source, k)));
    }
    variable.SetLength(source->count);
    return Error::None;
}

Error AssignKeepingObject(MacroContext& context, VarRef variable, Value& value) {
    const ElemType type = variable.Vector()->elemType;
    if (value.IsScalar() && (value.IsComplex() || type == ElemType::RawDouble)) {
        return StoreComplex(variable, value.AsComplex());
    }
    if (value.Text() && variable.IsBigString()) return variable.SetText(value.Text());
    if (IsText(value)) return AssignTextToVector(*variable.Holder(), value.Text());

    if (value.IsScalar() && type == ElemType::Hn) RETURN_IF_FAILED(NumberToHn(context, value));
    if (const VectorBlock* source = value.Vector()) {
        return AssignVector(*variable.Holder(), *source, AssignMode::KeepKind);
    }
    FillVector(*variable.Vector(), value);
    return Error::None;
}

Error AssignToVariable(MacroContext& context, VarRef variable, Value& value, AssignMode mode) {
    if (mode == AssignMode::KeepKind) {
        if (variable.Kind() == VarKind::Number)
            return AssignKeepingNumber(context.run->objects, variable, value);
        if (variable.Kind() == VarKind::String) return AssignToString(variable, value);
        if (variable.Vector()) return AssignKeepingObject(context, variable, value);
    }
    return AssignConverting(variable, value);
}

// An array of one element does for a number.
Error ToRealScalar(Value& value) {
    if (const VectorBlock* block = value.Vector(); block && (block->count == 1 || block->IsHn())) {
        const Value array = value;
        value = Value::FromReal(array.re);
        value.ext = array.ext;
        if (!block->IsHn()) value.re = VectGetDouble(block, 0, &value.ext);
    }
    return value.IsScalar() && !value.IsComplex() ? Error::None : Error::WrongParameterType;
}

Error AssignToElement(const Reference& element, Value& value) {
    RETURN_IF_FAILED(ToRealScalar(value));
    if (!element.var.Vector() || element.var.Vector()->aux != 0) return Error::WrongParameterType;
    const Error error = VectSetDouble(*element.var.Holder(), element.index, value.re, value.ext);
    return Failed(error) ? Error::OutOfMemory : Error::None;
}

// An object that a function has just returned stays once an element holds it, as one that a
// variable takes does: the statement would otherwise end it, and leave the element naming the
// next object made in its place.
Error KeepObjectInElement(const MacroContext& context, const Value& value, Error stored) {
    StatementScope* statement = context.eval->statement;
    if (!Failed(stored) && value.IsScalar() && IsHandle(value.re) && statement) {
        statement->DisownObject(value.re);
    }
    return stored;
}

bool IsMatrixElement(const Reference& target) {
    const VectorBlock* block = target.var.Vector();
    const IndexSelection& selection = target.selection;
    return target.kind == RefKind::Selection && block && block->elemType >= ElemType::RealMatrix &&
           selection.cols == 1 && selection.rows == 1 && !selection.indexBlock;
}

Error AssignScalarToRange(const Reference& range, const Value& value) {
    const bool holdsComplex = range.var.Vector() && range.var.Vector()->IsComplex();
    if (value.IsComplex() && !holdsComplex) return Error::WrongParameterType;
    if (!IsMatrixElement(range)) return FillSubArray(range, value);

    double* element = nullptr;
    RETURN_IF_FAILED(IndexedElemAddress(range, element));
    element[0] = value.re;
    if (holdsComplex) element[1] = value.AsComplex().im;
    return Error::None;
}

// What the source is may be part of what it replaces, hence the copies.
Error AssignToRange(MacroContext& context, const Reference& range, const Value& value) {
    if (value.IsScalar()) return AssignScalarToRange(range, value);
    if (const char* text = value.Text()) return StrSetRange(range, std::string(text));
    if (range.kind == RefKind::Substring) return Error::WrongParameterType;

    const VectorBlock* source = value.Vector();
    if (source && source == range.var.Vector()) source = context.eval->pool.Copy(*source);
    return source ? AssignSubArray(range, *source) : Error::CannotCreateVector;
}

Error Store(MacroContext& context, const Reference& target, Value& value, AssignMode mode) {
    switch (target.kind) {
        case RefKind::Variable: return AssignToVariable(context, target.var, value, mode);
        case RefKind::Element:
            return KeepObjectInElement(context, value, AssignToElement(target, value));
        case RefKind::Character:
            RETURN_IF_FAILED(ToRealScalar(value));
            return WriteCharacter(target, static_cast<uint8_t>(RoundToInt(value.re)));
        case RefKind::Substring:
        case RefKind::Selection:
            return KeepObjectInElement(context, value, AssignToRange(context, target, value));
        case RefKind::Missing: return Error::UndefinedVariable;
        default: return Error::WrongParameterType;
    }
}

Error CheckRightSide(const Value& value) {
    if (value.kind == ValueKind::Undefined) return Error::UndefinedVariable;
    return value.kind == ValueKind::Empty ? Error::NotEnoughParameters : Error::None;
}

Error EvalRightSide(MacroContext& context, Cursor& cursor, Value& value, Flags<Want> want = {}) {
    RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Assignment, value, want));
    return CheckRightSide(value);
}

// The end of `target op= right`, where the target was read as `left`, a number or an array.
Error CombineAndAssign(MacroContext& context, const Reference& reference, Operator what,
                       Value& left, Value& right) {
    if (right.IsScalar() && IsHandle(right.re)) return Error::UnallowedOperator;
    RETURN_IF_FAILED(left.Refresh());
    RETURN_IF_FAILED(ApplyExtBinaryOp(context, what, left, right));
    return Assign(context, reference, left);
}

// "+=" on a string appends to it, and on a string list adds an item.
Error AddText(StringLists& lists, VarRef variable, const Value& text) {
    if (lists.Table(variable.GetNumber())) return lists.AddItem(variable.GetNumber(), text.Text());
    RETURN_IF_FAILED(variable.AppendText(text.Text()));
    DdeAdviseVariable(variable);
    return Error::None;
}

// The function of `function(argument)`, where both are names and the statement ends there.
// Otherwise empty.
std::string_view FunctionOfName(Cursor text) {
    const std::string_view function = IdentifierAt(text);
    if (function.empty() || *function.end() != '(') return {};
    const std::string_view argument = IdentifierAt(AfterBlanks(function.end() + 1));
    if (argument.empty() || !IsNameStart(argument[0])) return {};
    const Cursor close = AfterBlanks(argument.end());
    if (*close != ')') return {};
    const char next = *AfterBlanks(close + 1);
    return IsStatementEnd(next) || next == ',' ? function : std::string_view();
}

// In `d = f(a)`, where d and a are names, f a built-in function and d an object variable, f may
// write its value into d directly: it is the only call, and nothing reads d after it. Looking d up
// here creates nothing; the assignment looks it up again.
AssignedCall AssignedCallAt(MacroContext& context, Cursor target, Cursor value, AssignMode mode) {
    if (mode != AssignMode::Convert) return {};
    const std::string_view name = IdentifierAt(target);
    if (name.empty() || *AfterBlanks(name.end()) != '=') return {};
    const std::string_view function = FunctionOfName(AfterBlanks(value));
    if (function.empty()) return {};
    Cursor afterName = function.data();
    const Command command = ResolveBuiltin(afterName);
    if (!IsFunction(command) || afterName != function.end()) return {};

    Reference reference;
    if (Failed(ParseVarRef(context, target, {}, reference))) return {};
    if (reference.kind != RefKind::Variable || reference.var.Kind() != VarKind::Object) return {};
    return {command, reference.var};
}

}  // namespace

Error Assign(MacroContext& context, const Reference& target, Value& value, AssignMode mode) {
    const Error error = Store(context, target, value, mode);
    // The elements of a BigString are written through its block, past the writers of its text.
    if (target.var.Kind() == VarKind::Object) target.var.ForgetLength();
    RETURN_IF_FAILED(error);
    DdeAdviseVariable(target.var);
    return Error::None;
}

VarKind KindToHold(const Value& value) {
    if (IsText(value)) return VarKind::String;
    return value.IsComplex() || value.Vector() ? VarKind::Object : VarKind::Number;
}

Error ExecAssignment(MacroContext& context, Cursor target, Cursor& cursor, AssignMode mode) {
    Value value;
    {
        const ScopedValue assigned(context.eval->assignedCall,
                                   AssignedCallAt(context, target, cursor, mode));
        RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Assignment, value));
    }
    return AssignValue(context, target, value, mode);
}

Error AssignValue(MacroContext& context, Cursor target, Value& value, AssignMode mode) {
    RETURN_IF_FAILED(CheckRightSide(value));
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(context, target, {KindToHold(value), true}, reference));
    RETURN_IF_FAILED(value.Refresh());
    return Assign(context, reference, value, mode);
}

Error ExecCompoundAssignment(MacroContext& context, Cursor target, Operator what, Cursor& cursor) {
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(context, target, {}, reference));
    if (reference.kind == RefKind::Missing) return Error::UndefinedVariable;
    const VarRef whole = reference.kind == RefKind::Variable ? reference.var : VarRef();

    StringLists& lists = context.run->lists;
    Value left, right;
    if (what.op == Op::Add && (whole.HasText() || lists.Table(whole.GetNumber()))) {
        RETURN_IF_FAILED(EvalStrExpr(context, cursor, right));
        return AddText(lists, whole, right);
    }
    const bool isFirstUse = whole.Kind() == VarKind::Declared;
    if (!isFirstUse) RETURN_IF_FAILED(ReadReference(context, reference, left));
    if (left.Text()) return Error::WrongParameterType;
    if (!left.IsScalar() && !left.IsArray()) RETURN_IF_FAILED(ObjectToNumber(context, left));

    RETURN_IF_FAILED(EvalRightSide(context, cursor, right, Want::Operand));
    if (right.Text()) {
        return isFirstUse && what.op == Op::Add ? AddText(lists, whole, right)
                                                : Error::WrongParameterType;
    }
    return CombineAndAssign(context, reference, what, left, right);
}

Error CombineIntoNumber(MacroContext& context, Cursor target, Operator what, Value& left,
                        Value& right) {
    RETURN_IF_FAILED(CheckRightSide(right));
    if (right.Text()) return Error::WrongParameterType;
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(context, target, {}, reference));
    if (reference.kind == RefKind::Missing) return Error::UndefinedVariable;
    return CombineAndAssign(context, reference, what, left, right);
}

// VectFn: a built-in function, named by a text, for every element of a vector of any type.

#include <optional>

#include "interp/dispatch.h"
#include "interp/operands/vector_assignment.h"
#include "interp/values/vector_views.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"

namespace {

bool TakesNumber(char letter) {
    return std::string_view("flib").find(letter) != std::string_view::npos;
}

// The letters of a function's first two parameters. The second is NUL unless it takes a number.
struct Letters {
    char element = '\0';
    char extra = '\0';
};

// Nothing if the function cannot do without a text or a variable.
std::optional<Letters> LettersOf(const Signature& signature) {
    const SignatureSlot& first = signature[0];
    if (first.isAnyKind || !TakesNumber(first.letter)) return std::nullopt;
    for (const SignatureSlot& slot : signature.Slots()) {
        if (!slot.isOptional && !TakesNumber(slot.letter)) return std::nullopt;
    }
    const char second = signature[1].letter;
    return Letters{.element = first.letter, .extra = TakesNumber(second) ? second : '\0'};
}

Error PrepareTarget(VectorBlock*& target, const VectorBlock& source, int64_t count) {
    const bool isNew = IsUnused(target);
    if (!isNew && VectElemCount(*target) == count) return Error::None;
    if (Failed(VectAlloc(target, count, isNew ? source.elemType : ElemType::None))) {
        return Error::CannotCreateVector;
    }
    if (isNew && source.elemType >= ElemType::RealMatrix) {
        target->CopyShapeFrom(source);
        target->flags.Clear(VectFlag::LockedPages);
    }
    FitShapeToCount(*target);
    return Error::None;
}

// VectFn function, target, source [, second parameter]
Error VectFn(Invocation& invocation) {
    const Command function = FindKeyword(invocation.Text(0));
    const auto letters =
        IsFunction(function) ? LettersOf(BuiltinSignature(function)) : std::nullopt;
    if (!letters) return Error::UnknownCommand;
    if (!invocation.IsVector(2)) return Error::WrongParameterType;
    const int64_t count = ElementsOf(invocation.Vector(2)).count;
    RETURN_IF_FAILED(PrepareTarget(invocation.Holder(1), *invocation.Vector(2), count));

    Invocation element(invocation.context, function);
    element.Add().letter = letters->element;
    if (invocation.Has(3) && letters->extra) {
        const double extra =
            letters->extra == 'f' ? invocation.Number(3) : RoundToInt(invocation.Number(3));
        element.Add(Value::FromReal(extra)).letter = letters->extra;
    }
    for (int64_t k = 0; k < count; ++k) {
        const double x = VectGetDouble(invocation.Vector(2), k);
        element.MutableValue(0) = Value::FromReal(letters->element == 'f' ? x : std::trunc(x));
        element.result = Value::FromReal(0);
        RETURN_IF_FAILED(ExecCommand(element));
        RETURN_IF_FAILED(VectSetDouble(invocation.Holder(1), k, element.result.re));
        invocation.Pool().Release(element.result.block);
    }
    return Error::None;
}

constexpr Builtin kVectFnBuiltins[] = {{Command::VectFn, VectFn}};

}  // namespace

void RegisterVectFnBuiltins() { RegisterBuiltins(kVectFnBuiltins); }

/*
 * Chooses how a built-in function runs when it is given an array. MArrayFunction sends Hn numbers
 * to their own handler, checks the shapes, and then tries a registered array handler, the ordinary
 * handler under SameForArrays, and at last ApplyToElements, which runs the scalar function once
 * per element. The array handlers live in one map that registration fills and calls look up.
 * Handlers and the loop share TakeElementArray, which leaves one array among the parameters, and
 * ElementResultType, which expects that to have happened.
 */
#include "interp/operands/array_functions.h"

#include <map>
#include <utility>

#include "interp/operands/array_elements.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/hn_operands.h"
#include "interp/operands/vector_assignment.h"

namespace {

std::map<Command, Handler> g_ArrayHandlers;

bool GivesComplexElements(const Invocation& invocation, int arrayParam) {
    // The first attribute looks at the array itself, the second at the other of the first two
    // parameters: 1 - arrayParam turns 0 into 1 and 1 into 0.
    const Attributes attributes = AttributesOf(invocation.command);
    return (attributes.Has(Attribute::ComplexOverComplex) &&
            HoldsComplex(invocation.Given(arrayParam))) ||
           (attributes.Has(Attribute::ComplexOverSecond) &&
            HoldsComplex(invocation.Given(1 - arrayParam)));
}

}  // namespace

void RegisterArrayBuiltins(std::span<const Builtin> builtins) {
    for (const auto& [command, handler, attributes] : builtins) {
        const bool isServed =
            AttributesOf(command).Has(Attribute::SameForArrays) || FindHandler(command) == handler;
        // A command that is served already is not entered, and emplace keeps an earlier entry, so
        // the first registration wins and the later one is noted as a clash.
        if (isServed || !g_ArrayHandlers.emplace(command, handler).second) {
            NoteRegistrationClash(KeywordName(command));
        }
    }
}

Handler FindArrayForm(Command command) {
    const auto found = g_ArrayHandlers.find(command);
    return found != g_ArrayHandlers.end() ? found->second : nullptr;
}

void RegisterElementFunctions(std::span<const ElementFunction> functions) {
    for (const auto& [command, ofNumber, ofArray, attributes] : functions) {
        const Builtin number[] = {{command, ofNumber, attributes}};
        const Builtin array[] = {{command, ofArray}};
        // The scalar row goes first, so that the clash test in RegisterArrayBuiltins can compare
        // the array handler with it.
        RegisterBuiltins(number);
        RegisterArrayBuiltins(array);
    }
}

Error CheckShapes(const Invocation& invocation) {
    for (int k = 0; k < invocation.Count(); ++k) {
        const Value& value = invocation.Given(k);
        // An Hn number also travels as an array value, but its block begins with an HnStoredHeader
        // and is not measured by rows and columns.
        if (value.IsArray() && !value.IsHn() && !HasSoundShape(*value.block))
            return Error::Internal;
    }
    return Error::None;
}

int TakeElementArray(Invocation& invocation) {
    // If both are arrays, the first wins. The answer 1 is not tested here: the caller must know
    // that one of the two is an array.
    const int arrayParam = invocation.Given(0).IsArray() ? 0 : 1;
    for (int k = 0; k < invocation.Count(); ++k) {
        if (k != arrayParam && invocation.Given(k).IsArray())
            invocation.MutableValue(k) = FirstElement(invocation.Given(k));
    }
    return arrayParam;
}

ElemType ElementResultType(const Invocation& invocation, int arrayParam) {
    const Value& array = invocation.Given(arrayParam);
    // Without complex results, a complex matrix gives a real matrix and extended values stay
    // extended.
    return GivesComplexElements(invocation, arrayParam) ? ElemType::ComplexMatrix
           : IsExtended(*array.block)                   ? ElemType::Extended
                                                        : ResultType<double>(array);
}

VectorBlock* TakeAssignedBlock(Invocation& invocation, const Value& array, ElemType type) {
    // The note is cleared even if the tests below turn it down, so that no later or nested call
    // can mistake it for its own.
    const AssignedCall assigned = std::exchange(invocation.context.eval->assignedCall, {});
    // A temporary argument needs no such target, since TakeResultBlock can reuse its own block.
    if (assigned.function != invocation.command || !array.borrowed) return nullptr;
    VectorBlock* target = assigned.target.Vector();
    if (!OverwritesOnly(target, type, ResultCount(*array.block, type))) return nullptr;
    TakeShapeOver(*target, *array.block);  // Before the elements, as they make no byte string.
    return target;
}

Error ApplyToElements(Invocation& invocation) {
    TempArrayPool& pool = invocation.Pool();
    const int arrayParam = TakeElementArray(invocation);
    Value array = invocation.Given(arrayParam);
    const ElemType type = ElementResultType(invocation, arrayParam);
    // The function may run macro code, which must not be able to reach the elements.
    RETURN_IF_FAILED(pool.MakeWritable(array));
    // Often this is the block of the array itself, now that it is writable. Element k is read into
    // the parameter before its place is stored to.
    VectorBlock* result = TakeResultBlock(pool, type, array);
    if (!result) return Error::CannotCreateVector;

    for (int64_t k = 0, count = ElementCount(*result); k < count; ++k) {
        invocation.MutableValue(arrayParam) = ElementValue(array, k);
        // Without this, a function that sets no result would repeat the value of the element
        // before.
        invocation.result = Value::FromReal(0);
        RETURN_IF_FAILED(EvalFunction(invocation));
        StoreElement(*result, k, invocation.result);
        // StoreElement keeps just the number, so a block that came with it has to go back in each
        // round.
        if (invocation.result.block) pool.Release(invocation.result.block);
    }
    ReplaceOperands(pool, result, array);
    return invocation.Return(array);
}

std::optional<Error> MArrayFunction(Invocation& invocation) {
    if (invocation.Given(0).IsHn()) return HnElemFunction(invocation);
    // Has to precede the handlers below, which rely on elements that cover the shape.
    RETURN_IF_FAILED(CheckShapes(invocation));
    if (const Handler form = FindArrayForm(invocation.command)) return form(invocation);
    if (AttributesOf(invocation.command).Has(Attribute::SameForArrays)) {
        return FindHandler(invocation.command)(invocation);
    }
    return ApplyToElements(invocation);
}

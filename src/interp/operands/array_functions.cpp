#include "interp/operands/array_functions.h"

#include <map>
#include <utility>

#include "interp/operands/array_elements.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/hn_operands.h"
#include "interp/operands/vector_assignment.h"

namespace {

std::map<Command, Handler> g_ArrayHandlers;

bool GivesComplexElements(const Call& call, int arrayParam) {
    const Attributes attributes = AttributesOf(call.command);
    return (attributes.Has(Attribute::ComplexOverComplex) &&
            HoldsComplex(call.Given(arrayParam))) ||
           (attributes.Has(Attribute::ComplexOverSecond) &&
            HoldsComplex(call.Given(1 - arrayParam)));
}

}  // namespace

void RegisterArrayBuiltins(std::span<const Builtin> builtins) {
    for (const auto& [command, handler, attributes] : builtins) {
        const bool isServed =
            AttributesOf(command).Has(Attribute::SameForArrays) || FindHandler(command) == handler;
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
        RegisterBuiltins(number);
        RegisterArrayBuiltins(array);
    }
}

Error CheckShapes(const Call& call) {
    for (int k = 0; k < call.Count(); ++k) {
        const Value& value = call.Given(k);
        if (value.IsArray() && !value.IsHn() && !HasSoundShape(*value.block))
            return Error::Internal;
    }
    return Error::None;
}

int TakeElementArray(Call& call) {
    const int arrayParam = call.Given(0).IsArray() ? 0 : 1;
    for (int k = 0; k < call.Count(); ++k) {
        if (k != arrayParam && call.Given(k).IsArray())
            call.MutableValue(k) = FirstElement(call.Given(k));
    }
    return arrayParam;
}

ElemType ElementResultType(const Call& call, int arrayParam) {
    const Value& array = call.Given(arrayParam);
    return GivesComplexElements(call, arrayParam) ? ElemType::ComplexMatrix
           : IsExtended(*array.block)             ? ElemType::Extended
                                                  : ResultType<double>(array);
}

VectorBlock* TakeAssignedBlock(Call& call, const Value& array, ElemType type) {
    const AssignedCall assigned = std::exchange(call.context.eval->assignedCall, {});
    if (assigned.function != call.command || !array.borrowed) return nullptr;
    VectorBlock* target = assigned.target.Vector();
    if (!OverwritesOnly(target, type, ResultCount(*array.block, type))) return nullptr;
    TakeShapeOver(*target, *array.block);  // Before the elements, as they make no byte string.
    return target;
}

Error ApplyToElements(Call& call) {
    TempArrayPool& pool = call.Pool();
    const int arrayParam = TakeElementArray(call);
    Value array = call.Given(arrayParam);
    const ElemType type = ElementResultType(call, arrayParam);
    // The function may run macro code, which must not be able to reach the elements.
    RETURN_IF_FAILED(pool.MakeWritable(array));
    VectorBlock* result = TakeResultBlock(pool, type, array);
    if (!result) return Error::CannotCreateVector;

    for (int64_t k = 0, count = ElementCount(*result); k < count; ++k) {
        call.MutableValue(arrayParam) = ElementValue(array, k);
        call.result = Value::FromReal(0);
        RETURN_IF_FAILED(EvalFunction(call));
        StoreElement(*result, k, call.result);
        if (call.result.block) pool.Release(call.result.block);
    }
    ReplaceOperands(pool, result, array);
    return call.Return(array);
}

std::optional<Error> MArrayFunction(Call& call) {
    if (call.Given(0).IsHn()) return HnElemFunction(call);
    RETURN_IF_FAILED(CheckShapes(call));
    if (const Handler form = FindArrayForm(call.command)) return form(call);
    if (AttributesOf(call.command).Has(Attribute::SameForArrays)) {
        return FindHandler(call.command)(call);
    }
    return ApplyToElements(call);
}

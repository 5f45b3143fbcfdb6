// The commands that compute a variable's new value in place.

#include <functional>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/assignment.h"
#include "interp/run/error_report.h"
#include "interp/values/handles.h"
#include "interp/values/objects.h"

namespace {

// Subtract variable, x; the same for Multiply and Divide
template <typename Operation>
Error Update(Call& call) {
    call.SetNumber(0, Operation()(call.Number(0), call.Number(1)));
    return Error::None;
}

// Add variable, x
Error Add(Call& call) {
    if (!kObjectHandles.Slot(call.Number(1))) return Update<std::plus<>>(call);
    if (DoubleEquals(call.Number(0), call.Number(1))) return Error::None;
    return call.Objects().CopyMembers(call.Number(1), call.Variable(0), CopyMode::Merge);
}

// Set(variable, x)
Error Set(Call& call) {
    call.SetNumber(0, call.Number(1));
    return call.Return(call.Number(1));
}

// The elements that are in range are left alone: not all of them fit into a double.
void LimitElements(VectorBlock& block, double low, double high) {
    DispatchElemType(block.elemType, [&]<typename T>() {
        for (T& element : block.Elements<T>()) {
            const R80 value = ElementToR80(element);
            if (value < low) {
                element = ToElement<T>(low);
            } else if (value > high) {
                element = ToElement<T>(high);
            }
        }
    });
}

// Limit variable, low, high
Error Limit(Call& call) {
    const double low = call.Number(1);
    const double high = call.Number(2);
    if (call.IsNumberVariable(0)) {
        if (call.Number(0) > high) call.SetNumber(0, high);
        if (call.Number(0) < low) call.SetNumber(0, low);
    } else if (VectorBlock* block = call.Vector(0)) {
        LimitElements(*block, low, high);
    } else {
        return EndsStatementOnly(call.context, Error::WrongParameterType);
    }
    return Error::None;
}

// SetComplex variable, real part, imaginary part
Error SetComplex(Call& call) {
    Reference target = call[0].part;
    if (target.kind == RefKind::Missing) {
        target = {.kind = RefKind::Variable, .var = call.Variable(0)};
    }
    if (!target.var.Vector()) return Error::WrongParameterType;
    Value value = Value::FromComplex({call.Number(1), call.Number(2)});
    return Assign(call.context, target, value);
}

constexpr Builtin kArithmeticBuiltins[] = {
    {Command::Add, Add},
    {Command::Subtract, Update<std::minus<>>},
    {Command::Multiply, Update<std::multiplies<>>},
    {Command::Divide, Update<std::divides<>>},
    {Command::Set, Set},
    {Command::Limit, Limit},
    {Command::SetComplex, SetComplex, Attribute::AssignsRanges},
};

}  // namespace

void RegisterArithmeticBuiltins() { RegisterBuiltins(kArithmeticBuiltins); }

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
Error Update(Invocation& invocation) {
    invocation.SetNumber(0, Operation()(invocation.Number(0), invocation.Number(1)));
    return Error::None;
}

// Add variable, x
Error Add(Invocation& invocation) {
    if (!kObjectHandles.Slot(invocation.Number(1))) return Update<std::plus<>>(invocation);
    if (DoubleEquals(invocation.Number(0), invocation.Number(1))) return Error::None;
    return invocation.Objects().CopyMembers(invocation.Number(1), invocation.Variable(0),
                                            CopyMode::Merge);
}

// Set(variable, x)
Error Set(Invocation& invocation) {
    invocation.SetNumber(0, invocation.Number(1));
    return invocation.Return(invocation.Number(1));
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
Error Limit(Invocation& invocation) {
    const double low = invocation.Number(1);
    const double high = invocation.Number(2);
    if (invocation.IsNumberVariable(0)) {
        if (invocation.Number(0) > high) invocation.SetNumber(0, high);
        if (invocation.Number(0) < low) invocation.SetNumber(0, low);
    } else if (VectorBlock* block = invocation.Vector(0)) {
        LimitElements(*block, low, high);
    } else {
        return EndsStatementOnly(invocation.context, Error::WrongParameterType);
    }
    return Error::None;
}

// SetComplex variable, real part, imaginary part
Error SetComplex(Invocation& invocation) {
    Reference target = invocation[0].part;
    if (target.kind == RefKind::Missing) {
        target = {.kind = RefKind::Variable, .var = invocation.Variable(0)};
    }
    if (!target.var.Vector()) return Error::WrongParameterType;
    Value value = Value::FromComplex({invocation.Number(1), invocation.Number(2)});
    return Assign(invocation.context, target, value);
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

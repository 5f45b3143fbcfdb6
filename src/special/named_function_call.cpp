// Fn: sorts its parameters into a name and arguments, and applies the function to numbers or
// arrays.

#include <array>

#include "algorithms/functions/named_functions.h"
#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "special/builtins.h"

namespace {

// An array of this size may stand for two arguments.
constexpr int64_t kPair = 2;

// A number, or an array of any element type.
struct Argument {
    Complex number;
    const VectorBlock* array = nullptr;

    // Requires an array. A complex one stores each value as two elements, so 8 elements count as 4
    // values.
    int64_t Count() const { return VectElemCount(*array) / (array->IsComplex() ? 2 : 1); }

    // A plain number answers every index with itself. That lets it be paired with an array of any
    // length without being copied out.
    Complex operator[](int64_t index) const {
        if (!array) return number;
        if (!array->IsComplex()) return {VectGetDouble(array, index)};
        return {VectGetDouble(array, 2 * index), VectGetDouble(array, 2 * index + 1)};
    }
};

// The parameters after sorting. The name points to text of the invocation and is not owned, so a
// Request must not outlive the call.
struct Request {
    const char* name = nullptr;
    Argument a;
    Argument b;
    bool hasB = false;
    FnExtraArguments rest;
    bool isComplex = false;
};

Argument ReadArgument(const Invocation& invocation, int k) {
    const VectorBlock* block = invocation.Vector(k);
    // An Hn number is also kept in a vector block, but counts here as one number, not as an array
    // of limbs.
    return {invocation.ComplexNumber(k), block && !block->IsHn() ? block : nullptr};
}

// Texts may stand anywhere and the last one becomes the name; the other parameters keep their
// order. Fn(2, name, 3) thus gives a = 2 and b = 3. Anything past the sixth of these is ignored.
Error SortParameters(const Invocation& invocation, Request& request) {
    std::array<Argument, 6> arguments;
    size_t count = 0;
    for (int k = 0; k < invocation.Count(); ++k) {
        if (invocation.IsText(k)) {
            request.name = invocation.Text(k);
        } else if (count < arguments.size()) {
            const Argument& argument = arguments[count++] = ReadArgument(invocation, k);
            // One complex parameter among those taken, even x1, makes the whole request complex.
            request.isComplex |=
                argument.array ? argument.array->IsComplex() : invocation.Given(k).IsComplex();
        }
    }
    const auto& [a, b, x1, x2, x3, unused] = arguments;
    request.a = a;
    request.b = b;
    request.hasB = count > 1;
    request.rest = {x1.number, RoundWrap32(x2.number.re), RoundWrap32(x3.number.re)};

    // A pair in second place supplies b and x1, replacing an x1 given separately. This comes
    // before the size test, so an array of 5 can go with a pair: b is a plain number from here on.
    if (b.array && b.Count() == kPair) {
        request.b = {b[0]};
        request.rest.x1 = b[1];
    } else if (a.array && b.array && a.Count() != b.Count()) {
        return Error::SizesDontFit;
    }
    return request.name ? Error::None : Error::BadParameters;
}

// Cofactors, if the function has any, also go to the result cells, as integers and as doubles.
// Over an array each evaluation writes to the same cells, so later elements replace what earlier
// ones left.
FnValue Evaluate(ResultCells& cells, const Request& request, Complex a, Complex b) {
    const FnValue result = EvalNamedFn(request.name, a, b, request.rest);
    for (size_t cell = 0; result.cofactors && cell < result.cofactors->size(); ++cell) {
        cells.results[cell] = static_cast<int32_t>((*result.cofactors)[cell]);
        cells.dResults[cell] = static_cast<double>((*result.cofactors)[cell]);
        cells.signedResults |= 1u << cell;
    }
    return result;
}

// Returns an array shaped like the pattern, which keeps only the real parts unless it is complex.
Error ReturnElements(Invocation& invocation, const Argument& pattern, bool isComplex,
                     const auto& elementAt) {
    const int64_t count = pattern.Count();
    const bool hasShape = pattern.array->IsMatrix();
    const ElemType type = isComplex  ? ElemType::ComplexMatrix
                          : hasShape ? ElemType::RealMatrix
                                     : ElemType::Double;
    VectorBlock* block =
        invocation.Pool().TakeLike(*pattern.array, type, isComplex ? 2 * count : count);
    if (!block) return Error::CannotCreateVector;
    block->flags.Clear(VectFlag::Logical | VectFlag::IndexList);
    // Complex values are stored as a matrix even when the pattern was a simple list, which then
    // becomes a single row.
    if (isComplex && !hasShape) {
        block->flags.Set(VectFlag::Matrix);
        block->rows = 1;
        block->cols = count;
    }
    for (int64_t i = 0; i < count; ++i) {
        const Complex value = elementAt(i);
        if (isComplex) {
            block->Data<Complex>()[i] = value;
        } else {
            block->Data<double>()[i] = value.re;
        }
    }
    return invocation.ReturnArray(block);
}

// The two elements of a lone array are both arguments of one evaluation.
Error ApplyToPair(Invocation& invocation, const Request& request) {
    const Argument& a = request.a;
    const FnValue result = Evaluate(invocation.Cells(), request, a[0], a[1]);
    // The function used both elements as its periods, so there is one value to return and not two.
    if (result.tookPeriods) return invocation.Return(result.value);

    const auto values =
        result.pair
            ? *result.pair
            : std::array{result.value, Evaluate(invocation.Cells(), request, a[1], {}).value};
    // For real input a pair may still turn the result complex, if either part has an imaginary
    // component. Values evaluated one by one are cut to their real parts instead.
    const bool isComplex =
        request.isComplex || (result.pair && (values[0].im != 0 || values[1].im != 0));
    return ReturnElements(invocation, a, isComplex, [&](int64_t i) { return values[i]; });
}

// Of two arrays, the second gives its shape if the first is a variable's, or it alone is complex.
const Argument& ShapeGiver(const Request& request) {
    const Argument& a = request.a;
    const Argument& b = request.b;
    // Fn has dealt with two plain numbers before it asks, so at least one of the two is an array
    // here.
    if (!a.array || !b.array) return a.array ? a : b;
    const bool isVariable = !a.array->blockFlags.Has(BlockFlag::Pooled);
    return isVariable || (b.array->IsComplex() && !a.array->IsComplex()) ? b : a;
}

// Fn(name, a [, b, x1, x2, x3])
Error Fn(Invocation& invocation) {
    Request request;
    RETURN_IF_FAILED(SortParameters(invocation, request));
    const auto elementAt = [&](int64_t i) {
        return Evaluate(invocation.Cells(), request, request.a[i], request.b[i]).value;
    };

    // A lone value may turn complex even for real input, unlike the elements of an array, whose
    // type is fixed before the first evaluation.
    if (!request.a.array && !request.b.array) {
        const Complex value = elementAt(0);
        return request.isComplex || value.im != 0 ? invocation.Return(value)
                                                  : invocation.Return(value.re);
    }
    // Any second argument, even 0, switches the pair reading off, and the two elements are then
    // evaluated one by one.
    if (!request.hasB && request.a.Count() == kPair) return ApplyToPair(invocation, request);
    return ReturnElements(invocation, ShapeGiver(request), request.isComplex, elementAt);
}

constexpr Builtin kNamedFunctionBuiltins[] = {
    {Command::Fn, Fn, Attribute::HandlesArrays},
};

}  // namespace

void RegisterNamedFunctionBuiltins() { RegisterBuiltins(kNamedFunctionBuiltins); }

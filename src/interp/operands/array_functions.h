// Functions that are given an array in place of a number.
//
// Most are simply applied to every element. Those that have a form of their own for arrays register
// it here, beside the handler that they may have for scalars. The elementary functions register a
// kernel: one loop over the whole block that calls the same routine as their scalar handler, so an
// array gives exactly the numbers that its elements would give one by one.
#pragma once

#include <concepts>
#include <span>
#include <type_traits>

#include "interp/dispatch.h"
#include "interp/operands/array_elements.h"

// Such a handler finds an array as its first or else its second parameter. The shapes are sound,
// and the first parameter is no Hn number. A function whose row says SameForArrays has its array
// form already, and so has one whose ordinary handler is the one given here: either is a clash.
void RegisterArrayBuiltins(std::span<const Builtin> builtins);

// Null if the function has no form of its own for arrays.
Handler FindArrayForm(Command command);

// A function of numbers with its handler for a number and its kernel for an array.
struct ElementFunction {
    Command command;
    Handler ofNumber;
    Handler ofArray;
    Attributes attributes = {};
};

void RegisterElementFunctions(std::span<const ElementFunction> functions);

// Error::Internal if one of the parameters is an array whose elements do not cover its shape.
Error CheckShapes(const Invocation& invocation);

// The ordinary handler of a function that means something only for arrays.
inline Error ZeroForScalar(Invocation& invocation) { return invocation.Return(0); }

// Runs the scalar function for every element of the first array among the first two parameters.
// Any other array counts with its first element.
Error ApplyToElements(Invocation& invocation);

// Which of the first two parameters holds the array. Any other array counts with its first element
// from here on, as it does for ApplyToElements.
int TakeElementArray(Invocation& invocation);

// The type of the elements that ApplyToElements would make.
ElemType ElementResultType(const Invocation& invocation, int arrayParam);

// A value's extended copy is optional, and a zero stands for none: a zero or a tiny R80 is not
// seen, and the double stands in its place.
inline R80 AsExtendedCopy(R80 x) { return PackR80(x).HasValue() ? x : static_cast<double>(x); }

// An element of a result block, as StoreElement would store the value that a handler returns.
template <typename Stored, typename Result>
Stored AsStored(Result x) {
    if constexpr (std::is_same_v<Stored, PackedR80> && std::is_same_v<Result, R80>) {
        return Pack(AsExtendedCopy(x));
    } else if constexpr (std::is_same_v<Stored, PackedR80>) {
        return Pack(static_cast<R80>(RealPart(x)));
    } else if constexpr (std::is_same_v<Stored, Complex>) {
        if constexpr (std::is_same_v<Result, Complex>)
            return x;
        else
            return Complex{static_cast<double>(x)};
    } else {
        return static_cast<double>(RealPart(x));
    }
}

template <typename Visitor>
auto VisitStorage(VectorBlock& block, Visitor&& visitor) {
    if (block.IsComplex()) return visitor(block.Data<Complex>());
    if (IsExtended(block)) return visitor(block.Data<PackedR80>());
    return visitor(block.Data<double>());
}

// A routine has an overload for double and Complex elements, and for extended ones if it gives an
// R80 for them. Without that, an array of extended values goes the way of ApplyToElements. An
// extended element without an extended copy (see AsExtendedCopy) is given as a double.
template <typename Routine>
constexpr bool kTakesExtended = requires(const Routine& routine, R80 x) {
    { routine(x) } -> std::same_as<R80>;
};

// A loop of a function over doubles: out[k] = f(x[k]), where out may be x itself.
using DoublesRoutine = void (*)(std::span<const double> x, std::span<double> out);

// A routine may have such a loop as its member overDoubles (null for none).
template <typename Routine>
constexpr DoublesRoutine kOverDoubles = [] {
    if constexpr (requires { Routine::overDoubles; })
        return Routine::overDoubles;
    else
        return DoublesRoutine{nullptr};
}();

// The block of the variable that the statement assigns this call's value to, if it is `d = f(a)`
// and the copy into d would only overwrite d's elements (see ExecAssignment). The block then has
// the header that the copy would give it. Null for any other call, which takes a temporary.
VectorBlock* TakeAssignedBlock(Invocation& invocation, const Value& array, ElemType type);

// out[k] = routine(elements[k]), by the routine's own loop where it has one for these types.
template <typename Stored, typename Elements, typename Routine>
void MapInto(Stored* out, const Elements& elements, const Routine& routine) {
    using Element = decltype(Unpack(elements[0]));
    if constexpr (std::is_same_v<Element, double> && std::is_same_v<Stored, double> &&
                  kOverDoubles<Routine> != nullptr) {
        kOverDoubles<Routine>(elements, std::span(out, elements.size()));
    } else {
        for (size_t k = 0; k < elements.size(); ++k) {
            if constexpr (std::is_same_v<Element, R80>) {
                const PackedR80 x = elements[k];
                const R80 value = UnpackR80(x);
                out[k] = x.HasValue() ? AsStored<Stored>(routine(value))
                                      : AsStored<Stored>(routine(static_cast<double>(value)));
            } else {
                out[k] = AsStored<Stored>(routine(elements[k]));
            }
        }
    }
}

// result[k] = routine(array[k]) for the array of TakeElementArray. The result may be the array's
// own block, also where that is the variable assigned to; each element is read before its result
// is stored.
template <typename Routine>
Error MapOverElements(Invocation& invocation, int arrayParam, const Routine& routine) {
    Value array = invocation.Given(arrayParam);
    if constexpr (!kTakesExtended<Routine>) {
        if (IsExtended(*array.block)) return ApplyToElements(invocation);
    }
    TempArrayPool& pool = invocation.Pool();
    const ElemType type = ElementResultType(invocation, arrayParam);
    VectorBlock* result = TakeAssignedBlock(invocation, array, type);
    if (!result) result = TakeResultBlock(pool, type, array);
    if (!result) return Error::CannotCreateVector;
    VisitElements(*array.block, [&](auto elements) {
        using Element = decltype(Unpack(elements[0]));
        if constexpr (!std::is_same_v<Element, R80> || kTakesExtended<Routine>) {
            VisitStorage(*result, [&](auto* out) { MapInto(out, elements, routine); });
        }
    });
    ReplaceOperands(pool, result, array);
    return invocation.Return(array);
}

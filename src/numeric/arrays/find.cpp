// Find: the positions of the elements that are not 0.

#include "algorithms/vectors/search.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "numeric/builtins.h"

namespace {

constexpr int kFirstOnly = 1, kLastOnly = -1;

template <typename T>
Error ReturnPositions(Invocation& invocation, std::span<T> elements, Flags<VectFlag> flags) {
    // Compares with the zero of the unpacked type, so a complex element counts as soon as one of
    // its parts is not 0.
    const auto isSet = [](T x) { return Unpack(x) != decltype(Unpack(x)){}; };
    const int base = flags.Has(VectFlag::PositionsFromOne);
    const int32_t wanted = invocation.Int(1);
    const int64_t size = std::ssize(elements);
    if (wanted == kFirstOnly || wanted == kLastOnly) {
        // The step is wanted itself, 1 upwards or -1 downwards, and both bounds are tested for
        // either direction. An empty array starts at 0 or -1 and ends at once with kNotFound.
        for (int64_t k = wanted == kFirstOnly ? 0 : size - 1; k >= 0 && k < size; k += wanted) {
            if (isSet(elements[k])) return invocation.Return(k + base);
        }
        return invocation.Return(kNotFound);
    }

    int64_t count = std::ranges::count_if(elements, isSet);
    // A positive number is an upper limit; 0 and the negative numbers other than -1 ask for all
    // positions.
    if (wanted > 0) count = std::min<int64_t>(count, wanted);
    VectorBlock* list = invocation.Pool().Take(ElemType::Int32, count);
    if (!list) return Error::CannotCreateVector;
    list->flags = flags.Without(VectFlag::Logical | VectFlag::LockedPages) | VectFlag::IndexList;
    // The loop needs no bound for k, because count never exceeds the number of elements for which
    // isSet holds.
    for (int32_t k = 0, found = 0; found < count; ++k) {
        if (isSet(elements[k])) list->Data<int32_t>()[found++] = k + base;
    }
    return invocation.ReturnBlock(list);
}

// Find(array [, how many])
Error Find(Invocation& invocation) {
    VectorBlock& block = *invocation.Vector(0);
    return VisitElements(
        block, [&](auto elements) { return ReturnPositions(invocation, elements, block.flags); });
}

// Find(number [, how many])
Error FindInScalar(Invocation& invocation) {
    // A number is searched as an array of one element. Without flags the base is 0, so Find(5, 1)
    // gives 0.
    Complex only = invocation.ComplexNumber(0);
    return ReturnPositions(invocation, std::span(&only, 1), {});
}

constexpr Builtin kFindBuiltins[] = {{Command::Find, FindInScalar}};
constexpr Builtin kArrayForms[] = {{Command::Find, Find}};

}  // namespace

void RegisterFindBuiltins() {
    RegisterBuiltins(kFindBuiltins);
    RegisterArrayBuiltins(kArrayForms);
}

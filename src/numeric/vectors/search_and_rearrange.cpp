// Searching, shifting and rearranging whole vectors.
#include "algorithms/vectors/bits.h"
#include "algorithms/vectors/rearrange.h"
#include "algorithms/vectors/search.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "interp/values/vector_views.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"

namespace {

// MaxLoc(vector [, start]), MinLoc(vector [, start])
template <Extreme kExtreme>
Error ExtremeLoc(Call& call) {
    if (!call.IsVector(0)) return Error::WrongParameterType;
    return call.Return(VectMaxMinLoc(kExtreme, ElementsOf(call.Vector(0)), call.Int(1)));
}

// VectFind(vector, key [, mask, start, length, index])
Error VectFind(Call& call) {
    const SearchKey search{call.UInt32(1), call.UInt32(2), call.Int(3), call.Int(4)};
    VectorBlock* index = call.Vector(5);
    if (index && index->flags.Has(VectFlag::PositionsFromOne)) index = nullptr;

    const SortedMatch match = VectFindSorted(ElementsOf(call.Vector(0)), search, ElementsOf(index));
    if (match.place) call.Cells().results[0] = static_cast<int32_t>(*match.place);
    return call.Return(match.position);
}

// VectBitShift vector, bits
Error VectBitShift(Call& call) {
    ::VectBitShift(ElementsOf(call.Vector(0)).Bytes(), call.Int(1));
    return Error::None;
}

// VectLogOp vector, mask [, or, xor, start, length, shift]
Error VectLogOp(Call& call) {
    if (call.Int(4) < 0) return Error::BadParameters;
    const BitRecipe recipe{.shift = call.Int(6),
                           .mask = call.UInt32(1),
                           .orValue = call.UInt32(2),
                           .xorValue = call.UInt32(3)};
    ::VectLogOp(ElementsOf(call.Vector(0)), recipe, call.Int(4), call.Int(5));
    return Error::None;
}

// VectShift destination, source, destination start, source start
//           [, limit, length, destination gap, source gap, byte units]
Error VectShift(Call& call) {
    const ElementView source = ElementsOf(call.Vector(1));
    const bool isNew = IsUnused(call.Vector(0));
    const ElementView old = isNew ? ElementView{.type = source.type} : ElementsOf(call.Vector(0));
    constexpr int32_t kByteUnits = 1;
    const bool countsBytes = call.Int(8) == kByteUnits;
    const RunRequest request{.destinationUnit = countsBytes ? 1 : old.ElementSize(),
                             .sourceUnit = countsBytes ? 1 : source.ElementSize(),
                             .destinationStart = call.Int(2),
                             .sourceStart = call.Int(3),
                             .limit = call.Int(4),
                             .length = call.Int(5),
                             .destinationGap = call.Int(6),
                             .sourceGap = call.Int(7)};
    RunCopy copy;
    RETURN_IF_FAILED(copy.Plan(request, std::ssize(source.Bytes())));

    int64_t count = (copy.DestinationBytes() + old.ElementSize() - 1) / old.ElementSize();
    if (isNew) {
        count = std::max(count, source.count + request.destinationStart - request.sourceStart);
    }
    if (isNew || count > old.count) RETURN_IF_FAILED(ResizeVector(call.Holder(0), count, old.type));
    copy.Run(ElementsOf(call.Holder(0)).Bytes(), ElementsOf(call.Vector(1)).Bytes());
    return Error::None;
}

// VectPermutate destination, source, index
//               [, repeats, block stride, source step, destination start, source offset]
Error VectPermutate(Call& call) {
    const ElementView source = ElementsOf(call.Vector(1));
    Permutation permutation;
    RETURN_IF_FAILED(
        permutation.Plan({call.Int(3), call.Int(4), call.Int(5), call.Int(6), call.Int(7)},
                         source.count, ElementsOf(call.Vector(2))));

    // A destination that has room for the blocks keeps its type, even if gaps make it grow.
    const ElementView old = ElementsOf(call.Vector(0));
    const bool isRemade = IsUnused(call.Vector(0)) || old.count < permutation.PackedCount();
    const int64_t count = std::max(permutation.PackedCount(), permutation.WrittenCount());
    if (isRemade || count > old.count) {
        RETURN_IF_FAILED(ResizeVector(call.Holder(0), count, isRemade ? source.type : old.type));
    }
    permutation.Run(ElementsOf(call.Holder(0)), ElementsOf(call.Vector(1)),
                    ElementsOf(call.Vector(2)));
    return Error::None;
}

constexpr Builtin kVectorCommandBuiltins[] = {
    {Command::MaxLoc, ExtremeLoc<Extreme::Max>, Attribute::SameForArrays},
    {Command::MinLoc, ExtremeLoc<Extreme::Min>, Attribute::SameForArrays},
    {Command::VectBitShift, VectBitShift},
    {Command::VectFind, VectFind},
    {Command::VectLogOp, VectLogOp},
    {Command::VectPermutate, VectPermutate},
    {Command::VectShift, VectShift},
};

}  // namespace

void RegisterSearchAndRearrangeBuiltins() { RegisterBuiltins(kVectorCommandBuiltins); }

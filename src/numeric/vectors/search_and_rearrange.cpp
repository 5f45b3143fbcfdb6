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
Error ExtremeLoc(Invocation& invocation) {
    // Anything but a vector is refused here, before the elements are looked up.
    if (!invocation.IsVector(0)) return Error::WrongParameterType;
    return invocation.Return(
        VectMaxMinLoc(kExtreme, ElementsOf(invocation.Vector(0)), invocation.Int(1)));
}

// VectFind(vector, key [, mask, start, length, index])
Error VectFind(Invocation& invocation) {
    // The arguments go in the order key, mask, start, length.
    const SearchKey search{invocation.UInt32(1), invocation.UInt32(2), invocation.Int(3),
                           invocation.Int(4)};
    VectorBlock* index = invocation.Vector(5);
    // An index flagged PositionsFromOne is dropped, and the search then runs as if no index had
    // been given.
    if (index && index->flags.Has(VectFlag::PositionsFromOne)) index = nullptr;

    const SortedMatch match =
        VectFindSorted(ElementsOf(invocation.Vector(0)), search, ElementsOf(index));
    // results[0] is written only if the match has a place; otherwise it keeps its earlier value.
    // The position is returned either way.
    if (match.place) invocation.Cells().results[0] = static_cast<int32_t>(*match.place);
    return invocation.Return(match.position);
}

// VectBitShift vector, bits
Error VectBitShift(Invocation& invocation) {
    ::VectBitShift(ElementsOf(invocation.Vector(0)).Bytes(), invocation.Int(1));
    return Error::None;
}

// VectLogOp vector, mask [, or, xor, start, length, shift]
Error VectLogOp(Invocation& invocation) {
    // Argument 4 is the start. A negative one ends the command before an element is changed.
    if (invocation.Int(4) < 0) return Error::BadParameters;
    const BitRecipe recipe{.shift = invocation.Int(6),
                           .mask = invocation.UInt32(1),
                           .orValue = invocation.UInt32(2),
                           .xorValue = invocation.UInt32(3)};
    ::VectLogOp(ElementsOf(invocation.Vector(0)), recipe, invocation.Int(4), invocation.Int(5));
    return Error::None;
}

// VectShift destination, source, destination start, source start
//           [, limit, length, destination gap, source gap, byte units]
Error VectShift(Invocation& invocation) {
    const ElementView source = ElementsOf(invocation.Vector(1));
    const bool isNew = IsUnused(invocation.Vector(0));
    const ElementView old =
        isNew ? ElementView{.type = source.type} : ElementsOf(invocation.Vector(0));
    constexpr int32_t kByteUnits = 1;
    // In byte units both sides count single bytes. Otherwise each side counts in its own element
    // size, so the two units differ if the types do.
    const bool countsBytes = invocation.Int(8) == kByteUnits;
    const RunRequest request{.destinationUnit = countsBytes ? 1 : old.ElementSize(),
                             .sourceUnit = countsBytes ? 1 : source.ElementSize(),
                             .destinationStart = invocation.Int(2),
                             .sourceStart = invocation.Int(3),
                             .limit = invocation.Int(4),
                             .length = invocation.Int(5),
                             .destinationGap = invocation.Int(6),
                             .sourceGap = invocation.Int(7)};
    RunCopy copy;
    // The plan is made against the source's size before the destination is resized, so a request
    // that fails leaves the destination as it was.
    RETURN_IF_FAILED(copy.Plan(request, std::ssize(source.Bytes())));

    // Rounds up to whole elements: 10 bytes in a destination of 4-byte elements need (10 + 3) / 4
    // = 3 elements.
    int64_t count = (copy.DestinationBytes() + old.ElementSize() - 1) / old.ElementSize();
    if (isNew) {
        // A new destination gets room for the source's remaining elements too, even if the run
        // copies fewer. With 100 source elements, destination start 10 and source start 0, the
        // count is at least 110.
        count = std::max(count, source.count + request.destinationStart - request.sourceStart);
    }
    // An existing destination only grows here; it is not cut down when the run needs less.
    if (isNew || count > old.count)
        RETURN_IF_FAILED(ResizeVector(invocation.Holder(0), count, old.type));
    // Both views are fetched again, because ResizeVector may have replaced the block behind the
    // holder, and source and destination may be the same vector. The views from before the resize
    // must not be used here.
    copy.Run(ElementsOf(invocation.Holder(0)).Bytes(), ElementsOf(invocation.Vector(1)).Bytes());
    return Error::None;
}

// VectPermutate destination, source, index
//               [, repeats, block stride, source step, destination start, source offset]
Error VectPermutate(Invocation& invocation) {
    const ElementView source = ElementsOf(invocation.Vector(1));
    Permutation permutation;
    // Planning comes first, so that arguments it refuses leave the destination unchanged.
    RETURN_IF_FAILED(permutation.Plan({invocation.Int(3), invocation.Int(4), invocation.Int(5),
                                       invocation.Int(6), invocation.Int(7)},
                                      source.count, ElementsOf(invocation.Vector(2))));

    // A destination that has room for the blocks keeps its type, even if gaps make it grow.
    const ElementView old = ElementsOf(invocation.Vector(0));
    // If 8 elements are needed packed and 20 as written, a destination of 10 keeps its type and
    // grows to 20, while one of 6 is remade with the source's type.
    const bool isRemade = IsUnused(invocation.Vector(0)) || old.count < permutation.PackedCount();
    // The larger count also covers the packed one, so the same command run again finds enough room
    // and does not remake the destination.
    const int64_t count = std::max(permutation.PackedCount(), permutation.WrittenCount());
    if (isRemade || count > old.count) {
        RETURN_IF_FAILED(
            ResizeVector(invocation.Holder(0), count, isRemade ? source.type : old.type));
    }
    // The views are taken anew after the resize, since the destination may also be the source or
    // the index.
    permutation.Run(ElementsOf(invocation.Holder(0)), ElementsOf(invocation.Vector(1)),
                    ElementsOf(invocation.Vector(2)));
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

// The handlers have internal linkage, so other files reach them only through the table registered
// here.
void RegisterSearchAndRearrangeBuiltins() { RegisterBuiltins(kVectorCommandBuiltins); }

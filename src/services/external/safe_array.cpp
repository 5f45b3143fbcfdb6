#include "services/external/safe_array.h"

#include <cstring>
#include <vector>

namespace {

VARTYPE VariantTypeOf(ElemType type) {
    switch (type) {
        case ElemType::UInt8: return VT_UI1;
        case ElemType::Int16: return VT_I2;
        case ElemType::UInt16: return VT_UI2;
        case ElemType::Int32: return VT_I4;
        case ElemType::UInt32: return VT_UI4;
        case ElemType::Int64: return VT_I8;
        case ElemType::UInt64: return VT_UI8;
        case ElemType::Float: return VT_R4;
        default: return HoldsDoubles(type) ? VT_R8 : VT_I1;
    }
}

// A complex element takes two places in its row.
std::vector<SAFEARRAYBOUND> BoundsOf(const VectorBlock& block) {
    const int64_t count = block.count;
    const int64_t rowLength = block.IsComplex() ? 2 * block.cols : block.cols;
    if (rowLength < 1 || block.rows < 1 || block.rows > count / rowLength) {
        return {{static_cast<ULONG>(count)}};
    }
    return {{static_cast<ULONG>(rowLength)}, {static_cast<ULONG>(block.rows)}};
}

// The bytes that the array and the block can exchange: all of the array's, or none.
size_t CommonSize(const SAFEARRAY& array, const VectorBlock& block) {
    constexpr int kMaxDimensions = 2;
    if (array.cDims < 1 || array.cDims > kMaxDimensions) return 0;
    if (static_cast<int>(array.cbElements) != VectElemSize(block.elemType)) return 0;

    uint64_t cells = 1;
    for (const SAFEARRAYBOUND& bound : std::span(array.rgsabound, array.cDims)) {
        cells *= bound.cElements;
    }
    const bool fits = cells <= static_cast<uint64_t>(block.count) &&
                      cells * array.cbElements <= static_cast<uint64_t>(block.DataCapacity());
    return fits ? cells * array.cbElements : 0;
}

}  // namespace

bool MacroArrayToSafeArray(const VectorBlock& block, Variant& array) {
    const VARTYPE type = VariantTypeOf(block.elemType);
    std::vector<SAFEARRAYBOUND> bounds = BoundsOf(block);
    array.parray = late::SafeArrayCreate(type, static_cast<UINT>(bounds.size()), bounds.data());
    if (!array.parray) return false;
    array.vt = VT_ARRAY | type;
    std::memcpy(array.parray->pvData, block.Data(), CommonSize(*array.parray, block));
    return true;
}

void CopyBackSafeArray(const VARIANT& array, VectorBlock& block) {
    if (!(array.vt & VT_ARRAY) || !array.parray || !array.parray->pvData) return;
    std::memcpy(block.Data(), array.parray->pvData, CommonSize(*array.parray, block));
}

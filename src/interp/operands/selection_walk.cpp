/*
 * Translates between the packed IndexSelection and the two axes that a walk steps along, and
 * measures and converts blocks for it. DescribeSelection packs the axes, and ColumnAxis and
 * RowAxis unpack them, so the three must agree on the fields and the flags. ConvertElements asks
 * StoredType how the elements of each side lie in memory before it copies them.
 */
#include "interp/operands/selection_walk.h"

#include "algorithms/vectors/conversion.h"

namespace {

// To MemCopyConv the code of Hn words means something else.
ElemType StoredType(const VectorBlock& block) {
    if (HoldsDoubles(block.elemType)) return ElemType::Double;
    return block.IsHn() ? ElemType::UInt32 : block.elemType;
}

}  // namespace

IndexSelection DescribeSelection(const Axis& cols, const Axis& rows) {
    const auto narrow = [](int64_t n) { return static_cast<int32_t>(n); };
    IndexSelection selection{narrow(cols.first), narrow(rows.first),    narrow(cols.count),
                             narrow(rows.count), narrow(cols.rotation), narrow(rows.rotation)};
    // Nothing selected in either dimension becomes 0 columns by 1 row, without rotation or flags,
    // so the product of the two is 0.
    if (cols.count == 0 || rows.count == 0) return {selection.firstCol, 0, 0, 1};
    selection.indexFlags.Set(RangeFlag::ColsDescend, cols.descends);
    selection.indexFlags.Set(RangeFlag::RowsDescend, rows.descends);
    selection.indexFlags.Set(RangeFlag::ColsWrap, cols.wraps);
    selection.indexFlags.Set(RangeFlag::RowsWrap, rows.wraps);
    return selection;
}

Axis ColumnAxis(const IndexSelection& selection) {
    return {selection.firstCol, selection.cols, selection.wrapCol,
            selection.indexFlags.Has(RangeFlag::ColsDescend),
            selection.indexFlags.Has(RangeFlag::ColsWrap)};
}

Axis RowAxis(const IndexSelection& selection) {
    return {selection.firstRow, selection.rows, selection.wrapRow,
            selection.indexFlags.Has(RangeFlag::RowsDescend),
            selection.indexFlags.Has(RangeFlag::RowsWrap)};
}

Extent ExtentOf(const VectorBlock& block) {
    if (IsPlainVector(block)) return {block.count, 1};
    // A negative size in the block counts as 0.
    return {std::clamp<int64_t>(block.cols, 0, kMaxVectorCount),
            std::clamp<int64_t>(block.rows, 0, kMaxVectorCount)};
}

void ConvertElements(VectorBlock& destination, int64_t at, const VectorBlock& source,
                     int64_t count) {
    MemCopyConv(destination.Data() + at * VectElemSize(destination.elemType), source.Data(), count,
                {StoredType(destination), StoredType(source)});
}

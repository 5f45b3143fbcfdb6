// The positions that a selection stands for, in the order in which they are read and written.
//
// Positions count whole elements from the start of the data. They are worked out for the block as
// it is now, which need not be as it was when the subscript was parsed.
#pragma once

#include "base/numbers/convert.h"
#include "interp/operands/array_elements.h"
#include "interp/values/reference.h"

constexpr int64_t kOutside = -1;

// The selected part of one dimension.
struct Axis {
    int64_t first = 0;
    int64_t count = 1;
    int64_t rotation = 0;  // The place in the selection at which `first` comes.
    bool descends = false;
    bool wraps = false;

    bool IsStraight() const { return !descends && !wraps; }

    // The k-th selected position in a dimension of that length.
    int64_t At(int64_t k, int64_t length) const {
        const int64_t steps = k < rotation ? k - rotation + count : k - rotation;
        int64_t position = descends ? first - steps : first + steps;
        if (wraps) position += position < 0 ? length : position >= length ? -length : 0;
        return position >= 0 && position < length ? position : kOutside;
    }
};

IndexSelection DescribeSelection(const Axis& cols, const Axis& rows = {});
Axis ColumnAxis(const IndexSelection& selection);
Axis RowAxis(const IndexSelection& selection);

struct Extent {
    int64_t cols;
    int64_t rows;
};

Extent ExtentOf(const VectorBlock& block);

inline bool HasMask(const IndexSelection& selection) {
    return selection.indexBlock && selection.indexBlock->flags.Has(VectFlag::Logical);
}

// Calls visit(position) for every selected element, with kOutside for one that the block lacks.
template <typename Visitor>
void WalkSelection(const VectorBlock& block, const IndexSelection& selection, Visitor&& visit) {
    const int64_t count = ElementCount(block);
    const auto checked = [&](int64_t at) { return at >= 0 && at < count ? at : kOutside; };
    if (HasMask(selection)) {
        const double* mask = selection.indexBlock->Data<double>();
        for (int64_t k = 0, n = std::min(count, selection.indexBlock->count); k < n; ++k) {
            if (mask[k] != 0) visit(k);
        }
    } else if (selection.indexBlock) {
        const int base = block.flags.Has(VectFlag::PositionsFromOne);
        for (const double listed : selection.indexBlock->Elements<double>()) {
            visit(checked(RoundToInt64(listed) - base));
        }
    } else {
        const bool isLinear = selection.indexFlags.Has(RangeFlag::Linear);
        const Extent extent = isLinear ? Extent{count, 1} : ExtentOf(block);
        const Axis cols = ColumnAxis(selection), rows = RowAxis(selection);
        for (int64_t r = 0; r < rows.count; ++r) {
            const int64_t row = rows.At(r, extent.rows);
            for (int64_t c = 0; c < cols.count; ++c) {
                const int64_t col = cols.At(c, extent.cols);
                visit(row < 0 || col < 0 ? kOutside : checked(row * extent.cols + col));
            }
        }
    }
}

// Copies the first `count` elements of the source to the destination's from `at` on, converting
// them. Here the parts of a complex number count as two. Both blocks must be large enough.
void ConvertElements(VectorBlock& destination, int64_t at, const VectorBlock& source,
                     int64_t count);

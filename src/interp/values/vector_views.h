// A vector block as the kernels in algorithms/ take it.
//
// Macros can write anything into a header, so a view never reaches beyond the block's memory. It is
// good until the block is resized.
#pragma once

#include <optional>

#include "algorithms/linear/matrix_view.h"
#include "algorithms/vectors/element_span.h"
#include "interp/values/vector.h"

// Empty for no block, a placeholder or an unknown element type.
inline ElementSpan ElementsOf(VectorBlock* block) {
    if (!block || block->IsPlaceholder() || !IsKnownElemType(block->elemType)) return {};
    const int64_t room = block->DataCapacity() / VectElemSize(block->elemType);
    return {block->Data(), std::clamp<int64_t>(block->count, 0, room), block->elemType};
}

// T is double or Complex. Nothing if the block's elements are others, or too few for its shape.
template <typename T>
std::optional<MatrixView<T>> MatrixOf(VectorBlock& block) {
    const size_t count = ElementsOf(&block).Bytes().size() / sizeof(T);
    const bool typeFits =
        HoldsDoubles(block.elemType) && block.IsComplex() == std::is_same_v<T, Complex>;
    if (!typeFits || block.rows < 0 || block.cols < 0) return std::nullopt;

    const MatrixView<T> matrix{block.Data<T>(), size_t(block.rows), size_t(block.cols)};
    if (matrix.cols > 0 && matrix.rows > count / matrix.cols) return std::nullopt;
    return matrix;
}

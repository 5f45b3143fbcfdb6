// Reads and writes the selected elements of a vector or a matrix.

#include <cstring>

#include "interp/operands/selection_walk.h"
#include "interp/operands/subscripts.h"
#include "interp/operands/text_ranges.h"

namespace {

// GrowMatrix relies on both: old elements stay, and the storage that is gained reads as zero.
constexpr auto kGrowing = VectOption::Keep | VectOption::ZeroGrowth;

int DoublesPerElement(const VectorBlock& block) { return block.IsComplex() ? 2 : 1; }

template <typename Visitor>
void DispatchWholeElements(const VectorBlock& block, Visitor&& visitor) {
    if (block.IsComplex()) return visitor.template operator()<Complex>();
    DispatchElemType(block.elemType, visitor);
}

bool IsOneElement(const VectorBlock& block, const IndexSelection& selection) {
    return !IsPlainVector(block) && selection.cols == 1 && selection.rows == 1;
}

int64_t FirstPosition(const VectorBlock& block, const IndexSelection& selection) {
    int64_t first = kOutside;
    // Keeps the last position walked, which is the only one in the single-element selections that
    // the callers pass.
    WalkSelection(block, selection, [&](int64_t position) { first = position; });
    return first;
}

// ReadIndexed sizes its block with this, so it must equal the number of visits that WalkSelection
// makes. Only a mask has to be walked for that. The 64-bit product keeps 70000 columns by 70000
// rows from overflowing.
int64_t SelectedCount(const VectorBlock& block, const IndexSelection& selection) {
    if (!selection.indexBlock) return int64_t{selection.cols} * selection.rows;
    if (!HasMask(selection)) return selection.indexBlock->count;
    int64_t count = 0;
    WalkSelection(block, selection, [&](int64_t) { ++count; });
    return count;
}

// A mask that takes everything keeps the block's shape, and one on a single column gives a column:
// 2 hits among 5 rows make 1 column by 2 rows. Lists and other masks give one row.
Extent SelectedShape(const VectorBlock& block, const IndexSelection& selection, int64_t count) {
    if (!selection.indexBlock) return {selection.cols, selection.rows};
    const Extent whole = ExtentOf(block);
    if (HasMask(selection) && count == whole.cols * whole.rows) return whole;
    return HasMask(selection) && whole.cols == 1 ? Extent{1, count} : Extent{count, 1};
}

Value ReadOneElement(const VectorBlock& block, int64_t position) {
    if (block.IsComplex()) {
        return ScalarValue(position == kOutside ? Complex{} : block.Data<Complex>()[position]);
    }
    Value value = Value::FromReal(0);
    value.re = VectGetDouble(&block, position, &value.ext);
    return value;
}

// The count is in stored elements, of which a complex number takes two. A block never shrinks
// here. Growing may put another block in the caller's pointer, so addresses into the old one must
// not be kept.
Error GrowTo(VectorBlock*& block, int64_t count) {
    if (count <= block->count) return Error::None;
    const bool failed = Failed(VectAlloc(block, count, ElemType::None, kGrowing));
    return failed ? Error::CannotCreateVector : Error::None;
}

// Every element keeps its row and its column. The first row stays where it is, so that a single row
// grows as a vector does, and costs only what it gains.
Error GrowMatrix(VectorBlock*& block, Extent wanted) {
    if (!HasSoundShape(*block)) return Error::BadIndex;
    const Extent old = ExtentOf(*block);
    const Extent grown{std::max(old.cols, wanted.cols), std::max(old.rows, wanted.rows)};
    if (grown.cols * grown.rows > kMaxVectorCount) return Error::CannotCreateVector;
    RETURN_IF_FAILED(GrowTo(block, grown.cols * grown.rows * DoublesPerElement(*block)));

    const int64_t size = VectElemSize(block->elemType) * DoublesPerElement(*block);
    const int64_t oldRow = old.cols * size, newRow = grown.cols * size;
    // Goes from the last row to the first, because rows move to higher addresses and would
    // otherwise overwrite rows that still wait. With 2 rows of 2 doubles widened to 3, row 1 moves
    // from byte 16 to byte 24. Rows of unchanged width stay put.
    for (int64_t row = old.rows; newRow != oldRow && row-- > 0;) {
        auto* const place = block->Data() + row * newRow;
        if (row > 0) std::memmove(place, block->Data() + row * oldRow, oldRow);
        // The gap may still hold elements of rows that have moved on. Rows below the old ones need
        // no clearing, since they lie in gained storage.
        std::memset(place + oldRow, 0, newRow - oldRow);
    }
    block->cols = grown.cols;
    block->rows = grown.rows;
    return Error::None;
}

// The position of a single selected element, for which the matrix grows if it must.
Error PlaceElement(VectorBlock*& block, const IndexSelection& selection, int64_t& position) {
    position = FirstPosition(*block, selection);
    if (position != kOutside) return Error::None;
    RETURN_IF_FAILED(GrowMatrix(block, {selection.firstCol + 1ll, selection.firstRow + 1ll}));
    // A wider matrix renumbers its elements, so the position is worked out again: column 2 of row
    // 1, new to a 2 by 2 matrix, lands at 1 * 3 + 2 = 5.
    position = FirstPosition(*block, selection);
    return position == kOutside ? Error::BadIndex : Error::None;
}

// Writing demands a mask of exactly the block's length, whereas ReadIndexed also accepts a longer
// one.
Error CheckMaskLength(const VectorBlock& block, const IndexSelection& selection) {
    const bool fits = !HasMask(selection) || selection.indexBlock->count == ElementCount(block);
    return fits ? Error::None : Error::SizesDontFit;
}

// The source has the target's element type. If it is as large as the whole target, each selected
// element takes its counterpart; otherwise the source is used up in order.
void Scatter(VectorBlock& target, const IndexSelection& selection, const VectorBlock& source,
             bool byPosition) {
    DispatchWholeElements(target, [&]<typename T>() {
        const int64_t available = ElementCount(source);
        int64_t next = 0;
        WalkSelection(target, selection, [&](int64_t position) {
            // The source moves on even for a position outside the block: 7, 8, 9 written to the
            // positions 0, 99, 1 of 5 elements put 7 at 0 and 9 at 1. Once the source is used up,
            // the remaining selected elements keep their values.
            const int64_t from = byPosition ? position : next++;
            if (position == kOutside || from >= available) return;
            target.Data<T>()[position] = source.Data<T>()[from];
        });
    });
}

// A range over the whole target takes the source in order, so that a reversed range reverses what
// is written. A mask or a smaller selection with an equally long source picks the counterparts
// instead.
bool AssignsByPosition(const VectorBlock& target, const IndexSelection& selection,
                       const VectorBlock& source) {
    return source.count == target.count &&
           (HasMask(selection) || SelectedCount(target, selection) < ElementCount(target));
}

Error ConvertAndScatter(VectorBlock& target, const IndexSelection& selection,
                        const VectorBlock& source, bool byPosition) {
    VectorPtr converted;
    if (source.elemType != target.elemType) {
        // The whole source is converted, since by position any of its elements may be wanted.
        RETURN_IF_FAILED(VectAlloc(converted.Holder(), source.count, target.elemType));
        ConvertElements(*converted, 0, source, source.count);
    }
    Scatter(target, selection, converted ? *converted : source, byPosition);
    return Error::None;
}

// A source that is longer than the range goes on behind it.
Error AssignToVectorRange(VectorBlock*& target, const IndexSelection& selection,
                          const VectorBlock& source) {
    const Axis axis = ColumnAxis(selection);
    if (axis.descends) return Error::WrongParameterType;
    if (axis.wraps) return ConvertAndScatter(*target, selection, source, false);
    // The length of the range plays no part: 4 elements written from position 3 on need a count of
    // 7, and a shorter source leaves the rest of the range alone.
    RETURN_IF_FAILED(GrowTo(target, axis.first + source.count));
    ConvertElements(*target, axis.first, source, source.count);
    return Error::None;
}

bool HasSelectedShape(const IndexSelection& selection, const VectorBlock& source) {
    // A linear range holds its whole length in cols, so only the number of elements has to fit.
    if (selection.indexFlags.Has(RangeFlag::Linear)) return ElementCount(source) == selection.cols;
    const Extent shape = ExtentOf(source);
    return shape.cols == selection.cols && shape.rows == selection.rows;
}

template <typename T>
T ElementFor(const Value& scalar) {
    if constexpr (std::is_same_v<T, Complex>) {
        return scalar.AsComplex();
    } else {
        return ToElement<T>(scalar.re, scalar.ext);
    }
}

}  // namespace

Error ReadIndexed(MacroContext& context, const Reference& reference, Value& value) {
    const VectorBlock* block = reference.var.Vector();
    const IndexSelection& selection = reference.selection;
    if (!block) return Error::WrongParameterType;
    if (IsOneElement(*block, selection)) {
        value = ReadOneElement(*block, FirstPosition(*block, selection));
        return Error::None;
    }
    if (HasMask(selection) && selection.indexBlock->count < ElementCount(*block)) {
        return Error::SizesDontFit;
    }

    const int64_t count = SelectedCount(*block, selection);
    const ElemType type = block->IsHn() ? ElemType::UInt32 : block->elemType;
    VectorBlock* part =
        context.eval->pool.TakeLike(*block, type, count * DoublesPerElement(*block));
    if (!part) return Error::CannotCreateVector;
    DispatchWholeElements(*block, [&]<typename T>() {
        T* next = part->Data<T>();
        // Each visit writes one element, so a position outside the block still takes its place in
        // the result, as zero.
        WalkSelection(*block, selection, [&](int64_t position) {
            *next++ = position == kOutside ? T{} : block->Data<T>()[position];
        });
    });
    const Extent shape = SelectedShape(*block, selection, count);
    part->cols = shape.cols;
    part->rows = shape.rows;
    part->flags.Clear(VectFlag::HasResolution);

    // Parts of a matrix and elements picked by an index go on as arrays for arithmetic; a plain
    // range of a vector stays a block.
    const bool isOperand = IsOperandType(type) && (selection.indexBlock || !IsPlainVector(*block));
    value = isOperand ? ArrayValue(part) : Value::FromBlock(part);
    return Error::None;
}

Error AssignSubArray(const Reference& reference, const VectorBlock& source) {
    const IndexSelection& selection = reference.selection;
    if (!reference.var.Vector()) return Error::WrongParameterType;
    VectorBlock*& target = *reference.var.Holder();
    if (IsPlainVector(*target) && !selection.indexBlock) {
        return AssignToVectorRange(target, selection, source);
    }
    if (target->elemType >= ElemType::RealMatrix && source.elemType != target->elemType) {
        return Error::SizesDontFit;
    }
    RETURN_IF_FAILED(CheckMaskLength(*target, selection));
    const bool byPosition = AssignsByPosition(*target, selection, source);
    // A list or a mask takes a source of any length, but a range that is filled in order needs one
    // of its own shape.
    if (!selection.indexBlock && !byPosition && !HasSelectedShape(selection, source)) {
        return Error::SizesDontFit;
    }
    return ConvertAndScatter(*target, selection, source, byPosition);
}

Error FillSubArray(const Reference& range, const Value& scalar) {
    if (IsTextRange(range)) return FillStrRange(range, static_cast<char>(RoundToInt(scalar.re)));
    if (!range.var.Vector()) return Error::WrongParameterType;
    VectorBlock*& target = *range.var.Holder();
    const IndexSelection& selection = range.selection;

    if (IsPlainVector(*target)) {
        if (selection.indexBlock) return Error::WrongDataType;
        const Axis axis = ColumnAxis(selection);
        // A descending range starts at its highest position. So 2:5 needs 6 elements either way: 2
        // + 4 when it ascends, 5 + 1 when it descends.
        const int64_t end = axis.first + (axis.descends ? 1 : axis.count);
        if (!axis.wraps && axis.count > 0) RETURN_IF_FAILED(GrowTo(target, end));
    } else if (int64_t position; IsOneElement(*target, selection)) {
        RETURN_IF_FAILED(PlaceElement(target, selection, position));
    }
    RETURN_IF_FAILED(CheckMaskLength(*target, selection));
    DispatchWholeElements(*target, [&]<typename T>() {
        const T element = ElementFor<T>(scalar);
        WalkSelection(*target, selection, [&](int64_t position) {
            // Apart from a single element, a selection does not make a matrix grow; what lies
            // outside is passed over.
            if (position != kOutside) target->Data<T>()[position] = element;
        });
    });
    return Error::None;
}

Error IndexedElemAddress(const Reference& reference, double*& address) {
    const VectorBlock* block = reference.var.Vector();
    if (!block || !IsOneElement(*block, reference.selection)) return Error::WrongParameterType;
    // Tested before the matrix may grow, so a refusal leaves the variable as it was.
    if (!HoldsDoubles(block->elemType)) return Error::WrongDataType;
    VectorBlock*& target = *reference.var.Holder();
    int64_t position;
    RETURN_IF_FAILED(PlaceElement(target, reference.selection, position));
    // In complex data this is the real part: position 3 lies at double 6. The address holds only
    // until the block grows or goes.
    address = target->Data<double>() + position * DoublesPerElement(*target);
    return Error::None;
}

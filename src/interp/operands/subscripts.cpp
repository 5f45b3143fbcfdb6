// Parses what stands between the brackets of a subscript.

#include "interp/operands/subscripts.h"

#include <cstring>
#include <optional>

#include "base/numbers/convert.h"
#include "base/scoped.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/selection_walk.h"
#include "interp/parse/expressions/expression.h"

namespace {

// One dimension as it is written: `3`, `2:5`, `:`, `8:>1`, `2:<4 !`.
struct Range {
    // A bound that was left out stays empty: both in ":", only the second in "2:". ToAxis and
    // ParseStrIndex then put in the start or the end.
    std::optional<int32_t> first;
    std::optional<int32_t> second;
    bool hasColon = false;
    bool descends = false;
    bool mayWrap = false;
    bool complemented = false;

    bool IsSingle() const { return !hasColon && !complemented; }
};

// Measuring a text or looking ahead for every subscript would be slow, and only !M needs it.
bool MayAskForEnd(Cursor subscript) { return std::strchr(subscript, '!') != nullptr; }

bool IsComplementSign(Cursor text) {
    return *text == '!' && (IsBlank(text[1]) || text[1] == ',' || text[1] == ']');
}

// A list of zeros and ones that is as long as the target is a mask. To keep this quick, only the
// values around the first one and at the end are looked at.
bool LooksLikeMask(std::span<const double> values, int64_t targetCount) {
    constexpr size_t kLeading = 11, kTrailing = 9;
    if (std::ssize(values) != targetCount) return false;
    const auto isBit = [](double x) { return x == 0 || x == 1; };
    // Leading zeros fit a list as well as a mask, so the test starts at the first value that is
    // not 0. All zeros pass as a mask. So do 0 and 1 for a target of two elements, which then
    // select element 1 alone.
    const std::span rest(std::ranges::find_if(values, [](double x) { return x != 0; }),
                         values.end());
    return std::ranges::all_of(rest.first(std::min(rest.size(), kLeading)), isBit) &&
           std::ranges::all_of(rest.last(std::min(rest.size(), kTrailing)), isBit);
}

bool IsMask(const VectorBlock& index, const VectorBlock& target) {
    const bool isLogical = index.flags.Has(VectFlag::Logical);
    // If just one of the two flags is set, it decides; with neither or both, the values have to
    // tell.
    if (isLogical != index.flags.Has(VectFlag::IndexList)) return isLogical;
    return LooksLikeMask(index.Elements<double>(), ElementCount(target));
}

// Turns positions that count from 0 into the walk along a dimension of that length.
Error Resolve(int64_t from, int64_t to, const Range& range, int64_t length, Axis& axis) {
    axis = {
        .first = range.descends ? to : from, .count = to - from + 1, .descends = range.descends};
    if (axis.count <= 0) {
        axis.wraps = range.mayWrap;
        // Goes round the end: with length 10, from 8 to 1 gives 1 - 8 + 1 + 10 = 4, the positions
        // 8, 9, 0, 1. Without wrapping, an end before the start selects nothing.
        axis.count = range.mayWrap ? axis.count + length : 0;
    }
    if (axis.count > kMaxVectorCount) return Error::CannotCreateVector;
    if (!range.complemented) return Error::None;

    if (to >= length) axis.count = length - from;
    to = std::min(to, length - 1);
    if (axis.count == length) return Error::None;
    if (axis.count == 0) to = from - 1;

    // The walk begins beside the range, and is turned so that the positions come out in order.
    axis.count = length - axis.count;
    axis.wraps = true;
    // With length 10, "2:4 !" leaves 7 positions. The walk starts at 5 with rotation 2, so places
    // 0 and 1 get the positions 0 and 1, and place 2 gets 5. Descending, it starts at 1 with
    // rotation 5 and yields 9 down to 5, then 1 and 0.
    axis.first = (range.descends ? from - 1 + length : to + 1) % length;
    axis.rotation = range.descends ? axis.count - from : from;
    // If the range touches the end, as "7:9 !" does with length 10, the walk begins at 0 and needs
    // no turning.
    if (axis.rotation < 0 || axis.rotation >= axis.count) axis.rotation = 0;
    return Error::None;
}

// Parses a single subscript. The cursor stands behind the opening bracket at first, and behind the
// closing one after success. Bounds go through ParseRange and ParseBound into a Range, and from
// there into the reference; an array index leaves that path and waits in arrayIndex_.
class SubscriptParser {
public:
    SubscriptParser(MacroContext& context, Cursor& cursor, Reference& reference)
        : context_(context),
          cursor_(cursor),
          reference_(reference),
          indexEnd_(context.eval->indexEnd),
          outerEnd_(indexEnd_) {}

    Error ParseStrIndex() {
        if (MayAskForEnd(cursor_)) SetEnd(TextLength() - 1);
        Range range;
        RETURN_IF_FAILED(ParseRange(range));
        if (arrayIndex_) return Error::WrongParameterType;
        if (*cursor_ != ']' || range.mayWrap || range.complemented) return Error::ExtraCharacters;
        ++cursor_;

        // Negative positions count from the end: -1 in a text of 5 characters is 4.
        const auto position = [&](int32_t index) {
            return index < 0 ? TextLength() + index : index;
        };
        if (!range.hasColon) return Select(RefKind::Character, position(*range.first));

        const int64_t capacity = reference_.var.Capacity();
        const int64_t first = std::max<int64_t>(position(range.first.value_or(0)), 0);
        // The end is limited by the capacity, not by the length, so a substring may reach into the
        // room behind the text.
        const int64_t last = std::min(position(range.second.value_or(-1)), capacity - 1);
        reference_.kind = RefKind::Substring;
        reference_.selection = DescribeSelection({first, std::max<int64_t>(last - first + 1, 0)});
        return Error::None;
    }

    Error ParseVectIndex() {
        Range ranges[2];
        int dimensions = 0;
        do {
            if (dimensions == std::ssize(ranges)) return Error::BadBracket;
            if (dimensions == 1 && *cursor_ == ']') return Error::NotEnoughParameters;
            // This must happen before the bounds are evaluated, since each dimension has its own
            // end.
            if (MayAskForEnd(cursor_)) RETURN_IF_FAILED(SetEndOfDimension(dimensions));
            RETURN_IF_FAILED(ParseRange(ranges[dimensions++]));
        } while (Accept(cursor_, ','));
        ++cursor_;

        // The bounds may have changed the variable.
        const VectorBlock* block = reference_.var.Vector();
        if (!block) return Error::Internal;
        if (arrayIndex_) return SetArrayIndex(*block);
        if (dimensions == 1) return SelectByOneIndex(*block, ranges[0]);
        if (IsPlainVector(*block)) return Error::TooManyParameters;
        const bool rowFirst = IsRowFirst(*block);
        // Rows come first only in a matrix with row order; then "[2,3]" takes its column, 3, from
        // ranges[1].
        return SelectRanges(*block, ranges[rowFirst], ranges[!rowFirst]);
    }

private:
    int Base(const VectorBlock& block) const { return block.IsMatrix() ? context_.matrixBase : 0; }
    bool IsRowFirst(const VectorBlock& block) const {
        return block.IsMatrix() && context_.matrixRowOrder;
    }

    int64_t TextLength() const { return reference_.var.Length(); }
    void SetEnd(int64_t last) { indexEnd_ = static_cast<int32_t>(last); }

    // How far a single index reaches.
    int64_t LinearLength(const VectorBlock& block) const {
        return reference_.var.IsBigString() ? TextLength() : ElementCount(block);
    }

    Error SetEndOfDimension(int dimension) {
        const VectorBlock* block = reference_.var.Vector();
        if (!block) return Error::Internal;
        const Extent extent = ExtentOf(*block);
        // The first index reaches over all elements if it stands alone, so a comma has to be
        // looked for ahead. In 3 rows of 4 columns, the end counted from 0 is 11 for a lone index,
        // but 3 for a column.
        const bool isOnlyIndex = dimension == 0 && *FindClosingParen(cursor_, ',') != ',';
        const bool runsOverRows = (dimension == 0) == IsRowFirst(*block);
        const int64_t length = isOnlyIndex    ? LinearLength(*block)
                               : runsOverRows ? extent.rows
                                              : extent.cols;
        SetEnd(Base(*block) + length - 1);
        return Error::None;
    }

    // Stops at the "," or "]" behind the dimension.
    Error ParseRange(Range& range) {
        for (SkipBlanks(cursor_); *cursor_ != ',' && *cursor_ != ']'; SkipBlanks(cursor_)) {
            if (*cursor_ == '\0') return Error::BadBracket;
            if (*cursor_ == ':') {
                if (std::exchange(range.hasColon, true)) return Error::ExtraCharacters;
                SkipBlanks(++cursor_);
                range.descends = Accept(cursor_, '<');
                range.mayWrap = range.descends || Accept(cursor_, '>');
            } else if (IsComplementSign(cursor_)) {
                range.complemented = true;
                ++cursor_;
            } else {
                RETURN_IF_FAILED(ParseBound(range.hasColon ? range.second : range.first));
            }
        }
        // A lone ":" means the whole dimension, but an empty bracket or a lone "!" is an error.
        return range.first || range.hasColon ? Error::None : Error::ExtraCharacters;
    }

    Error ParseBound(std::optional<int32_t>& bound) {
        if (bound) return Error::ExtraCharacters;
        Value value;
        RETURN_IF_FAILED(EvalExpr(context_, cursor_, Place::Argument, value, Want::NewVariable));
        // An array goes to arrayIndex_ instead. The bound is still set afterwards, so that
        // ParseRange does not report it as missing.
        if (!value.IsScalar()) RETURN_IF_FAILED(TakeArrayIndex(value));
        const auto rounded = RoundToInt32Checked(value.re, UnsignedRange::Accept);
        bound = rounded.value;
        return rounded.Fits() ? Error::None : Error::IntegerOverflow;
    }

    // Keeps the index as doubles in the pool, unless the array does for a number.
    Error TakeArrayIndex(Value& value) {
        if (value.Text() || !value.Vector()) return Error::WrongParameterType;
        // A list of Int32 stays a list even with one element, whereas ObjectToNumber would make a
        // number of it.
        const bool isList = value.Vector()->elemType == ElemType::Int32;
        if (!value.IsArray() && !isList) RETURN_IF_FAILED(ObjectToNumber(context_, value));
        if (value.IsScalar() || value.IsHn()) return Error::None;

        VectorBlock& index = *value.Vector();
        if (index.IsComplex()) return Error::SizesDontFit;
        // A borrowed array must not have its flags changed below, so it is copied. One that is not
        // borrowed and already holds doubles is used as it is.
        const bool canBeTaken = value.IsArray() && !value.borrowed && HoldsDoubles(index.elemType);
        arrayIndex_ = canBeTaken ? &index : context_.eval->pool.Take(ElemType::Double, index.count);
        if (!arrayIndex_) return Error::CannotCreateVector;
        if (!canBeTaken) ConvertElements(*arrayIndex_, 0, index, index.count);
        arrayIndex_->flags = isList ? Flags(VectFlag::IndexList)
                                    : index.flags & (VectFlag::IndexList | VectFlag::Logical);
        value = {};
        return Error::None;
    }

    Error SetArrayIndex(const VectorBlock& block) {
        // The decision waits until here because it needs the target as the evaluated bounds have
        // left it.
        arrayIndex_->flags = IsMask(*arrayIndex_, block) ? VectFlag::Logical : VectFlag::IndexList;
        reference_.kind = RefKind::Selection;
        reference_.selection = {.indexBlock = arrayIndex_};
        return Error::None;
    }

    Error Select(RefKind kind, int64_t index) {
        reference_.kind = kind;
        reference_.index = static_cast<int32_t>(index);
        return Error::None;
    }

    Error Select(const Axis& cols, const Axis& rows = {}, bool isLinear = false) {
        reference_.kind = RefKind::Selection;
        reference_.selection = DescribeSelection(cols, rows);
        // Set last, because DescribeSelection builds the flags anew.
        reference_.selection.indexFlags.Set(RangeFlag::Linear, isLinear);
        return Error::None;
    }

    Error ToPosition(const VectorBlock& block, int32_t index, int64_t& position) const {
        position = int64_t{index} - Base(block);
        if (position < 0 && reference_.var.IsBigString()) position += TextLength();
        return position < 0 ? Error::NegativeIndex : Error::None;
    }

    // A range begins before `limit`; so it ends too, unless the end may overhang.
    struct Dimension {
        int64_t length;
        int64_t limit = length;
        bool endMayOverhang = false;
    };

    Error ToAxis(const VectorBlock& block, const Range& range, Dimension dimension,
                 Axis& axis) const {
        int64_t from = 0, to = dimension.length - 1;
        if (range.first) RETURN_IF_FAILED(ToPosition(block, *range.first, from));
        if (range.second) RETURN_IF_FAILED(ToPosition(block, *range.second, to));
        if (!range.hasColon) to = from;
        // A ":" on an empty dimension selects nothing; the tests below would call it a bad index.
        if (!range.first && !range.second && dimension.length == 0) {
            axis.count = 0;
            return Error::None;
        }
        // Wrapping and complements are reckoned by the true length, so the start must lie within
        // it.
        if (range.mayWrap || range.complemented) dimension.limit = dimension.length;
        if (from >= dimension.limit) return Error::BadIndex;
        if (to >= dimension.limit && !dimension.endMayOverhang) return Error::BadIndex;
        return Resolve(from, to, range, dimension.length, axis);
    }

    Error SelectByOneIndex(const VectorBlock& block, const Range& range) {
        const bool isPlain = IsPlainVector(block);
        if (!range.hasColon && (isPlain || !range.complemented)) {
            int64_t k;
            RETURN_IF_FAILED(ToPosition(block, *range.first, k));
            // No upper limit is tested here: an index behind the end is left to the code that
            // reads or writes.
            if (isPlain) return Select(RefKind::Element, k);
            const auto [cols, rows] = ExtentOf(block);
            // With 4 columns, position 6 is column 2 of row 1. Without columns there is nothing to
            // divide by, and the position itself serves as the column.
            return rows > 1 && cols > 0 ? Select({k % cols}, {k / cols}) : Select({k});
        }
        Dimension dimension{.length = LinearLength(block), .endMayOverhang = isPlain};
        // A range in a big string may begin right behind the text, or anywhere within the block's
        // count.
        if (reference_.var.IsBigString())
            dimension.limit = std::max(block.count, dimension.length + 1);
        Axis axis;
        RETURN_IF_FAILED(ToAxis(block, range, dimension, axis));
        // The linear flag makes WalkSelection treat the matrix as one long row.
        return Select(axis, {}, !isPlain);
    }

    Error SelectRanges(const VectorBlock& block, const Range& colRange, const Range& rowRange) {
        Axis cols, rows;
        // Two single indices may lie behind the end, since a write to one element can make the
        // matrix grow. Ranges must fit, except that the columns of a single row may overhang.
        if (colRange.IsSingle() && rowRange.IsSingle()) {
            RETURN_IF_FAILED(ToPosition(block, *colRange.first, cols.first));
            RETURN_IF_FAILED(ToPosition(block, *rowRange.first, rows.first));
        } else {
            const Extent extent = ExtentOf(block);
            const Dimension across{.length = extent.cols, .endMayOverhang = extent.rows == 1};
            RETURN_IF_FAILED(ToAxis(block, colRange, across, cols));
            RETURN_IF_FAILED(ToAxis(block, rowRange, {extent.rows}, rows));
        }
        return Select(cols, rows);
    }

    MacroContext& context_;
    Cursor& cursor_;
    Reference& reference_;
    // A subscript nested in a bound uses the same field, so its value is saved in outerEnd_. That
    // member must stay declared below this one, from which it is initialised.
    int32_t& indexEnd_;
    const ScopedValue<int32_t> outerEnd_;
    VectorBlock* arrayIndex_ = nullptr;
};

}  // namespace

Error ParseSubscript(MacroContext& context, Cursor& cursor, Reference& reference) {
    SubscriptParser parser(context, cursor, reference);
    // A big string goes the vector way, where ToPosition and SelectByOneIndex allow for its text
    // length.
    return reference.var.Kind() == VarKind::String ? parser.ParseStrIndex()
                                                   : parser.ParseVectIndex();
}

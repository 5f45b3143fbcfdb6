// Sums, means and products: of a whole array, of its rows or columns, of a range, or running ones.

#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "interp/values/vector_views.h"
#include "numeric/builtins.h"

namespace {

enum class Reduction { Sum, Mean, Product };

// The values are the numbers that callers pass, converted without a check. Another number can
// therefore occur, and the functions below treat it like All.
enum class Along { All = 0, Rows = 1, Columns = 2 };

// Whatever is neither a product nor Mean counts as a sum, so CumSum and VectSum need no mention.
Reduction ReductionOf(Command command) {
    if (command == Command::Prod || command == Command::CumProd) return Reduction::Product;
    return command == Command::Mean ? Reduction::Mean : Reduction::Sum;
}

// Elements that lie equally far apart: all of them, a row or a column.
struct Line {
    // Column 1 of a matrix with 3 rows and 4 columns is first 1, count 3, stride 4, which gives
    // the positions 1, 5 and 9.
    size_t first;
    size_t count;
    size_t stride = 1;

    size_t operator[](size_t k) const { return first + k * stride; }
};

size_t LineCount(const VectorBlock& block, Along along) {
    return along == Along::Rows ? block.rows : along == Along::Columns ? block.cols : 1;
}

// Relies on elements being stored row by row: row 2 of a 3 x 4 matrix starts at 2 * 4 = 8, and its
// elements follow one another. k must be below LineCount for the same direction.
Line LineAt(const VectorBlock& block, Along along, size_t k) {
    const size_t rows = block.rows, cols = block.cols;
    if (along == Along::Rows) return {k * cols, cols};
    return along == Along::Columns ? Line{k, rows, cols} : Line{0, size_t(ElementCount(block))};
}

// elementAt(0) inside decltype only supplies the type and is not called, so count may be 0. The
// sum and the mean of nothing are then 0 and the product is 1.
template <typename Read>
auto Reduce(Reduction reduction, size_t count, Read elementAt) {
    using Number = decltype(elementAt(0));
    Number total{reduction == Reduction::Product ? 1.0 : 0.0};
    if (reduction == Reduction::Product) {
        for (size_t k = 0; k < count; ++k) total *= elementAt(k);
    } else {
        for (size_t k = 0; k < count; ++k) total += elementAt(k);
    }
    // The test of count also keeps the mean of no elements from dividing by zero.
    return reduction == Reduction::Mean && count > 1 ? total / static_cast<double>(count) : total;
}

// Sum(array [, dimension]), and the same for Mean and Prod
Error ReduceArray(Invocation& invocation) {
    // The array form knows only a direction. The start and count of ReduceVector don't apply here,
    // so a third parameter other than 0 is refused.
    if (invocation.Int(2) != 0) return Error::TooManyParameters;
    VectorBlock& block = *invocation.Vector(0);
    const Along along{invocation.Int(1)};
    return VisitElements(block, [&]<typename T>(std::span<T> elements) {
        const auto reduceLine = [&](size_t index) {
            const Line line = LineAt(block, along, index);
            return Reduce(ReductionOf(invocation.command), line.count,
                          [&](size_t k) { return Unpack(elements[line[k]]); });
        };
        if (along != Along::Rows && along != Along::Columns) {
            return invocation.Return(ScalarValue(reduceLine(0)));
        }
        const size_t lines = LineCount(block, along);
        // The size is given in doubles, so complex totals need two for each line.
        VectorBlock* totals =
            invocation.Pool().TakeLike(block, block.elemType, lines * (block.IsComplex() ? 2 : 1));
        if (!totals) return Error::CannotCreateVector;
        // The block was taken after the model of the source, so its shape is set anew. It is one
        // row in both directions: a 3 x 4 matrix gives 3 totals along rows and 4 along columns.
        totals->rows = 1;
        totals->cols = lines;
        // Sums of truth values are counts, not truth values.
        totals->flags.Clear(VectFlag::Logical);
        for (size_t k = 0; k < lines; ++k) totals->Data<T>()[k] = Pack(reduceLine(k));
        return invocation.Return(ArrayValue(totals));
    });
}

template <typename T>
Value ReduceRange(Reduction reduction, std::span<const T> range) {
    if constexpr (kIsWideElement<T>) {
        // A named object, so that it lives until the sum has been computed.
        const R80Precision precision;
        return ScalarValue(
            Reduce(reduction, range.size(), [&](size_t k) { return ElementToR80(range[k]); }));
    } else {
        // A product starts from the last element, which shows in its rounding.
        const bool backwards = reduction == Reduction::Product;
        return ScalarValue(Reduce(reduction, range.size(), [&](size_t k) {
            // Reduce always counts upwards, so the reversal happens in the index: of 3 elements it
            // reads 2, 1 and 0.
            return ElementToDouble(range[backwards ? range.size() - 1 - k : k]);
        }));
    }
}

// Sum(vector [, start, count]), and the same for VectSum, Mean and Prod
Error ReduceVector(Invocation& invocation) {
    const Value& source = invocation.Given(0);
    // A single number is its own sum, mean and product; start and count are not looked at.
    if (source.IsScalar() || source.IsHn()) return invocation.Return(source);
    if (!invocation.IsVector(0)) return Error::WrongParameterType;
    const ElementView vector = ElementsOf(invocation.Vector(0));
    if (invocation.Int(1) < 0) return Error::NegativeParameter;

    // A start beyond the end is pulled back to it, because subspan must not begin outside the
    // vector.
    const int64_t start = std::min<int64_t>(invocation.Int(1), vector.count);
    const int64_t count = vector.EndOfRange(start, invocation.Int(2)) - start;
    return invocation.Return(DispatchElemType(vector.type, [&]<typename T>() {
        return ReduceRange(ReductionOf(invocation.command), vector.As<T>().subspan(start, count));
    }));
}

// CumSum(array [, mode]) and CumProd(array [, mode])
Error Accumulate(Invocation& invocation) {
    constexpr int kDimensionMask = 0x0F, kRestartAtZero = 0x10;
    Value array = invocation.Given(0);
    // The running values overwrite the elements, so the array must not be shared with the caller's
    // variable.
    RETURN_IF_FAILED(invocation.Pool().MakeWritable(array));
    VectorBlock& block = *array.block;
    block.flags.Clear(VectFlag::Logical);

    // The low four bits give the direction and the next one the restart: 0x11 runs along rows and
    // starts again at zeros.
    Along along{invocation.Int(1) & kDimensionMask};
    // With one row or column the line is the whole array anyway. With 0 in that field there would
    // be no line at all, and nothing would be summed.
    if ((along == Along::Rows ? block.rows : block.cols) <= 1) along = Along::All;
    const bool multiplies = ReductionOf(invocation.command) == Reduction::Product;
    // The restart applies only to sums of real numbers; otherwise the bit has no effect.
    const bool restarts = (invocation.Int(1) & kRestartAtZero) && !multiplies && !block.IsComplex();
    VisitElements(block, [&](auto elements) {
        for (size_t index = 0; index < LineCount(block, along); ++index) {
            const Line line = LineAt(block, along, index);
            for (size_t k = 1; k < line.count; ++k) {
                // before already holds the running total, since the previous step wrote it back.
                // That is why k has to go upwards.
                const auto before = Unpack(elements[line[k - 1]]), x = Unpack(elements[line[k]]);
                // The zero stays in place and becomes the total that the next element builds on:
                // 1, 2, 0, 3, 4 gives 1, 3, 0, 3, 7.
                if (restarts && RealPart(x) == 0) continue;
                elements[line[k]] = Pack(multiplies ? before * x : before + x);
            }
        }
    });
    return invocation.Return(ArrayValue(&block));
}

// CumSum(number)
Error CumSumOfScalar(Invocation& invocation) { return invocation.Return(invocation.Given(0)); }

// ReduceVector serves numbers and vectors, so it is registered here and not among the array forms.
// Sum, Mean and Prod have an entry in both tables, VectSum only in this one.
constexpr Builtin kReductionBuiltins[] = {
    {Command::CumSum, CumSumOfScalar, Attribute::ComplexOverComplex},
    {Command::Mean, ReduceVector},
    {Command::Prod, ReduceVector},
    {Command::Sum, ReduceVector},
    {Command::VectSum, ReduceVector},
    {Command::CumProd, ZeroForScalar, Attribute::ComplexOverComplex},
};

constexpr Builtin kArrayForms[] = {
    {Command::CumProd, Accumulate}, {Command::CumSum, Accumulate}, {Command::Mean, ReduceArray},
    {Command::Prod, ReduceArray},   {Command::Sum, ReduceArray},
};

}  // namespace

void RegisterReductionBuiltins() {
    RegisterBuiltins(kReductionBuiltins);
    RegisterArrayBuiltins(kArrayForms);
}

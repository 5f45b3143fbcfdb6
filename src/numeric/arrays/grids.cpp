// Between coordinates and the cells of a grid: Interp2, the index functions and HistC.

#include <array>

#include "algorithms/linear/grid.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "numeric/builtins.h"

namespace {

// Elements<double>() may be read as one number per element only if this holds; a complex block
// would give its parts in turn.
bool HoldsRealDoubles(const Value& value) {
    return value.IsArray() && HoldsDoubles(value.block->elemType) && !value.block->IsComplex();
}

// Leaves an array of real doubles, or a scalar.
Error MakeReal(TempArrayPool& pool, Value& value) {
    // The Hn case comes first, since FirstElement turns it into a scalar that the next line lets
    // through.
    if (value.IsHn()) value = FirstElement(value);
    if (value.IsScalar() || HoldsRealDoubles(value)) return Error::None;
    return MapElements(pool, value, [](auto x) { return static_cast<double>(RealPart(x)); });
}

// For a scalar the span points at the number inside the Value itself, so the Value must outlive
// the span. An array must already hold real doubles, as MakeReal leaves it.
std::span<const double> Reals(const Value& value) {
    return value.IsArray() ? value.block->Elements<double>() : std::span(&value.re, 1);
}

// Interp2(grid, x [, y, method])
Error Interp2(Invocation& invocation) {
    RETURN_IF_FAILED(CheckShapes(invocation));
    const Value &grid = invocation.Given(0), &x = invocation.Given(1);
    if (!grid.IsArray() || grid.block->elemType != ElemType::RealMatrix)
        return Error::WrongDataType;
    // A grid of a single row needs no second coordinate. If y is left out, x stands in for it and
    // passes the checks below.
    const Value& y = !invocation.Has(2) && grid.block->rows <= 1 ? x : invocation.Given(2);
    if (!HoldsRealDoubles(x) || !HoldsRealDoubles(y)) return Error::WrongDataType;
    if (x.block->count != y.block->count) return Error::SizesDontFit;

    VectorBlock* values = TakeResultBlock(invocation.Pool(), x.block->elemType, x);
    if (!values) return Error::CannotCreateVector;
    // The method may be given as text, of which the first character counts, or as that character's
    // code.
    const auto method =
        static_cast<uint8_t>(invocation.IsText(3) ? *invocation.Text(3) : invocation.Int(3));
    Interp2Grid(AsMatrix<double>(*grid.block), Reals(x), Reals(y), values->Elements<double>(),
                InterpolationOf(method));
    return invocation.Return(ArrayValue(values));
}

// Index2D(x [, y, nx, ny]), and the same with three and four coordinates and sizes
template <int kDimensions>
Error GridIndex(Invocation& invocation) {
    // The first kDimensions parameters are coordinates and the next ones the sizes: for Index2D, x
    // and y are 0 and 1, nx and ny 2 and 3.
    std::array<GridAxis, kDimensions> axes;
    for (int k = 0; k < kDimensions; ++k) {
        // Converted within the invocation and not in a local copy, because the span in axes[k]
        // goes on pointing there until GridIndices has run.
        if (invocation.Has(k))
            RETURN_IF_FAILED(MakeReal(invocation.Pool(), invocation.MutableValue(k)));
        axes[k] = {Reals(invocation.Given(k)), RoundToInt(invocation.Number(kDimensions + k))};
    }
    // A matrix may take the place of the first size. Its column count then always becomes that
    // size, while its row count is used only if no positive second size was given.
    const VectorBlock* model = invocation.Vector(kDimensions);
    if (model && model->elemType >= ElemType::RealMatrix) {
        axes[0].size = model->cols;
        if (axes[1].size <= 0) axes[1].size = model->rows;
    }

    std::vector<int32_t> indices;
    RETURN_IF_FAILED(GridIndices(axes, indices));
    VectorBlock* list = invocation.Pool().Take(ElemType::Int32, std::ssize(indices));
    if (list) std::ranges::copy(indices, list->Data<int32_t>());
    return invocation.ReturnBlock(list);
}

// HistC(values, edges [, flags])
Error HistC(Invocation& invocation) {
    // Copies, so that the conversion to real doubles changes these two values and not the
    // parameters.
    Value values = invocation.Given(0), edges = invocation.Given(1);
    RETURN_IF_FAILED(MakeReal(invocation.Pool(), values));
    RETURN_IF_FAILED(MakeReal(invocation.Pool(), edges));
    if (!values.IsArray() || !edges.IsArray()) return Error::WrongParameterType;
    const auto options = invocation.Options<HistOption>(2);
    const std::optional<size_t> count = HistBinCount(edges.block->count, options);
    if (!count) return Error::BadParameters;

    VectorBlock* bins = invocation.Pool().TakeLike(*edges.block, edges.block->elemType, *count);
    if (!bins) return Error::Internal;
    // The block took its shape from the edges, which no longer fits if the number of bins differs.
    // A column stays a column and anything else becomes a row: edges of 5 x 1 with 4 bins give 4 x
    // 1.
    if (bins->count != edges.block->count) {
        const bool isColumn = bins->cols == 1 && bins->rows > 1;
        bins->rows = isColumn ? bins->count : 1;
        bins->cols = isColumn ? 1 : bins->count;
    }
    // Bytes of zero are 0.0 as doubles, so a bin that no value falls into reads 0.
    std::ranges::fill(bins->Bytes(), 0);
    HistCounts(Reals(values), Reals(edges), options, bins->Elements<double>());
    return invocation.Return(ArrayValue(bins));
}

// Each command has one handler for numbers and arrays alike, so there is no separate table of
// array forms.
constexpr Builtin kGridBuiltins[] = {
    {Command::HistC, HistC, Attribute::HandlesArrays},
    {Command::Index2D, GridIndex<2>, Attribute::HandlesArrays},
    {Command::Index3D, GridIndex<3>, Attribute::HandlesArrays},
    {Command::Index4D, GridIndex<4>, Attribute::HandlesArrays},
    {Command::Interp2, Interp2, Attribute::HandlesArrays},
};

}  // namespace

void RegisterGridBuiltins() { RegisterBuiltins(kGridBuiltins); }

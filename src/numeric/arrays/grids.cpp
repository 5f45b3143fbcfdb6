// Between coordinates and the cells of a grid: Interp2, the index functions and HistC.

#include <array>

#include "algorithms/linear/grid.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "numeric/builtins.h"

namespace {

bool HoldsRealDoubles(const Value& value) {
    return value.IsArray() && HoldsDoubles(value.block->elemType) && !value.block->IsComplex();
}

// Leaves an array of real doubles, or a scalar.
Error MakeReal(TempArrayPool& pool, Value& value) {
    if (value.IsHn()) value = FirstElement(value);
    if (value.IsScalar() || HoldsRealDoubles(value)) return Error::None;
    return MapElements(pool, value, [](auto x) { return static_cast<double>(RealPart(x)); });
}

std::span<const double> Reals(const Value& value) {
    return value.IsArray() ? value.block->Elements<double>() : std::span(&value.re, 1);
}

// Interp2(grid, x [, y, method])
Error Interp2(Call& call) {
    RETURN_IF_FAILED(CheckShapes(call));
    const Value &grid = call.Given(0), &x = call.Given(1);
    if (!grid.IsArray() || grid.block->elemType != ElemType::RealMatrix)
        return Error::WrongDataType;
    const Value& y = !call.Has(2) && grid.block->rows <= 1 ? x : call.Given(2);
    if (!HoldsRealDoubles(x) || !HoldsRealDoubles(y)) return Error::WrongDataType;
    if (x.block->count != y.block->count) return Error::SizesDontFit;

    VectorBlock* values = TakeResultBlock(call.Pool(), x.block->elemType, x);
    if (!values) return Error::CannotCreateVector;
    const auto method = static_cast<uint8_t>(call.IsText(3) ? *call.Text(3) : call.Int(3));
    Interp2Grid(AsMatrix<double>(*grid.block), Reals(x), Reals(y), values->Elements<double>(),
                InterpolationOf(method));
    return call.Return(ArrayValue(values));
}

// Index2D(x [, y, nx, ny]), and the same with three and four coordinates and sizes
template <int kDimensions>
Error GridIndex(Call& call) {
    std::array<GridAxis, kDimensions> axes;
    for (int k = 0; k < kDimensions; ++k) {
        if (call.Has(k)) RETURN_IF_FAILED(MakeReal(call.Pool(), call.MutableValue(k)));
        axes[k] = {Reals(call.Given(k)), RoundToInt(call.Number(kDimensions + k))};
    }
    const VectorBlock* model = call.Vector(kDimensions);
    if (model && model->elemType >= ElemType::RealMatrix) {
        axes[0].size = model->cols;
        if (axes[1].size <= 0) axes[1].size = model->rows;
    }

    std::vector<int32_t> indices;
    RETURN_IF_FAILED(GridIndices(axes, indices));
    VectorBlock* list = call.Pool().Take(ElemType::Int32, std::ssize(indices));
    if (list) std::ranges::copy(indices, list->Data<int32_t>());
    return call.ReturnBlock(list);
}

// HistC(values, edges [, flags])
Error HistC(Call& call) {
    Value values = call.Given(0), edges = call.Given(1);
    RETURN_IF_FAILED(MakeReal(call.Pool(), values));
    RETURN_IF_FAILED(MakeReal(call.Pool(), edges));
    if (!values.IsArray() || !edges.IsArray()) return Error::WrongParameterType;
    const auto options = call.Options<HistOption>(2);
    const std::optional<size_t> count = HistBinCount(edges.block->count, options);
    if (!count) return Error::BadParameters;

    VectorBlock* bins = call.Pool().TakeLike(*edges.block, edges.block->elemType, *count);
    if (!bins) return Error::Internal;
    if (bins->count != edges.block->count) {
        const bool isColumn = bins->cols == 1 && bins->rows > 1;
        bins->rows = isColumn ? bins->count : 1;
        bins->cols = isColumn ? 1 : bins->count;
    }
    std::ranges::fill(bins->Bytes(), 0);
    HistCounts(Reals(values), Reals(edges), options, bins->Elements<double>());
    return call.Return(ArrayValue(bins));
}

constexpr Builtin kGridBuiltins[] = {
    {Command::HistC, HistC, Attribute::HandlesArrays},
    {Command::Index2D, GridIndex<2>, Attribute::HandlesArrays},
    {Command::Index3D, GridIndex<3>, Attribute::HandlesArrays},
    {Command::Index4D, GridIndex<4>, Attribute::HandlesArrays},
    {Command::Interp2, Interp2, Attribute::HandlesArrays},
};

}  // namespace

void RegisterGridBuiltins() { RegisterBuiltins(kGridBuiltins); }

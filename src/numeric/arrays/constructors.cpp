// Vector, Matrix and Array: new arrays, filled with a value or by a rule.

#include "interp/dispatch.h"
#include "interp/operands/array_elements.h"
#include "numeric/builtins.h"
#include "platform/system/random.h"

namespace {

// The low four bits of the mode. Any other value acts like Constant.
enum class FillRule {
    Constant = 0,
    Diagonal = 1,
    ColumnRamp = 2,
    RowRamp = 3,
    Random = 4,
    AntiDiagonal = 5,
    ColumnRampUpwards = 6,  // "Upwards": the rows count from the bottom.
    RowRampUpwards = 7,
    Counting = 8,
    CountingUpwards = 12,
};

enum class FillFlag : uint32_t {
    Centred = 0x10,
    MakeComplex = 0x20,
    RealPart = 0x40,  // These two say which parts of a complex value the centring is for.
    ImaginaryPart = 0x80,
};
DECLARE_FLAGS(FillFlag);

constexpr auto kBothParts = FillFlag::RealPart | FillFlag::ImaginaryPart;

struct FillMode {
    explicit FillMode(int32_t mode)
        : rule(FillRule{mode & 0x0F}), flags(Flags<FillFlag>::FromBits(mode)) {}

    FillRule rule;
    Flags<FillFlag> flags;
};

// Where the ramps of a complex matrix begin: the column ramp in `re`, the row ramp in `im`.
Complex RampOffsets(ComplexMatrix matrix, Complex step, Flags<FillFlag> flags) {
    const Complex middle{-(matrix.cols - 1.0) * step.re / 2, -(matrix.rows - 1.0) * step.im / 2};
    const bool centred = flags.Has(FillFlag::Centred);
    if (!flags.Any(kBothParts)) return centred ? middle : Complex{};
    if (flags.Has(kBothParts)) return centred ? middle : step;
    const Complex other = centred ? Complex{} : step;
    return flags.Has(FillFlag::RealPart) ? Complex{middle.re, other.im}
                                         : Complex{other.re, middle.im};
}

template <typename T, typename Rule>
void FillEach(MatrixView<T> matrix, Rule valueAt) {
    if (matrix.cols == 0) return;  // Billions of empty rows would take seconds.
    for (size_t row = 0; row < matrix.rows; ++row) {
        for (size_t col = 0; col < matrix.cols; ++col) matrix(row, col) = valueAt(col, row);
    }
}

bool CountsUpwards(FillRule rule) {
    return rule == FillRule::ColumnRampUpwards || rule == FillRule::RowRampUpwards ||
           rule == FillRule::CountingUpwards;
}

void FillRamp(RealMatrix matrix, double step, FillMode mode) {
    const double cols = matrix.cols, rows = matrix.rows;
    const bool centred = mode.flags.Has(FillFlag::Centred);
    const double left = centred ? -(cols - 1) * step / 2 : 0;
    const double top = centred ? -(rows - 1) * step / 2 : 0;
    FillEach(matrix, [&](double i, double j) {
        if (CountsUpwards(mode.rule)) j = rows - j - 1;
        switch (mode.rule) {
            case FillRule::ColumnRamp:
            case FillRule::ColumnRampUpwards: return i * step + left;
            case FillRule::RowRamp:
            case FillRule::RowRampUpwards: return j * step + top;
            case FillRule::Counting:
            case FillRule::CountingUpwards: return (i + cols * j) * step + left + cols * top;
            default: return step;
        }
    });
}

void FillRamp(ComplexMatrix matrix, Complex step, FillMode mode) {
    const Complex offset = RampOffsets(matrix, step, mode.flags);
    FillEach(matrix, [&](double i, double j) {
        if (CountsUpwards(mode.rule)) j = matrix.rows - j - 1;
        switch (mode.rule) {
            case FillRule::ColumnRamp:
            case FillRule::ColumnRampUpwards:
                return Complex{i * step.re + offset.re, j * step.im + offset.im};
            case FillRule::RowRamp:
            case FillRule::RowRampUpwards:
                return Complex{j * step.re + offset.im, i * step.im + offset.re};
            default: return step;
        }
    });
}

template <typename T>
void FillByRule(MatrixView<T> matrix, T value, T one, FillMode mode) {
    if (mode.rule == FillRule::Constant) return void(std::ranges::fill(matrix.Elements(), value));
    if (mode.rule != FillRule::Diagonal && value == T{}) value = one;
    if (mode.rule != FillRule::Diagonal && mode.rule != FillRule::AntiDiagonal) {
        return FillRamp(matrix, value, mode);
    }
    std::ranges::fill(matrix.Elements(), T{});
    for (size_t k = 0; k < std::min(matrix.rows, matrix.cols); ++k) {
        matrix(mode.rule == FillRule::Diagonal ? k : matrix.rows - 1 - k, k) = value;
    }
}

Flags<RandomOption> RandomOptionsFor(Flags<FillFlag> flags, bool isComplex) {
    Flags<RandomOption> options;
    if (isComplex && flags.Any(kBothParts) && !flags.Has(kBothParts)) {
        options = RandomOption::AlternateSign;
        options.Set(RandomOption::Signed, flags.Has(FillFlag::RealPart));
    }
    if (!flags.Has(FillFlag::Centred)) {
        options.Set(RandomOption::NonZero, flags.Any(kBothParts));
    } else if (options.Empty()) {
        options = RandomOption::Signed;
    }
    return options;
}

// The parameters are columns, rows, value and mode.
Error BuildMatrix(Invocation& invocation, Flags<VectFlag> flags) {
    if (!invocation.Given(2).IsScalar()) return Error::WrongParameterType;
    const FillMode mode(invocation.Int(3));
    Complex value = invocation.ComplexNumber(2);
    bool isComplex = invocation.Given(2).IsComplex();
    if (!isComplex && mode.flags.Has(FillFlag::MakeComplex)) {
        isComplex = true;
        if (mode.rule > FillRule::Diagonal) value.im = value.re;
    }

    VectorBlock* matrix =
        TakeMatrix(invocation.Pool(), isComplex, std::max<int64_t>(invocation.Int64(1), 1),
                   std::max<int64_t>(invocation.Int64(0), 0));
    if (!matrix) return Error::CannotCreateVector;
    matrix->flags = flags;
    if (mode.rule == FillRule::Random) {
        std::ranges::fill(matrix->Bytes(), 0);  // Some of the modes generate nothing.
        VectRandom(matrix->Bytes(), ElemType::Double, RandomMode{RoundToInt(value.re)},
                   RandomOptionsFor(mode.flags, isComplex));
    } else if (isComplex) {
        FillByRule(AsMatrix<Complex>(*matrix), value, {1, 1}, mode);
    } else {
        FillByRule(AsMatrix<double>(*matrix), value.re, 1.0, mode);
    }
    return invocation.ReturnArray(matrix);
}

// Matrix([columns, rows, value, mode])
Error Matrix(Invocation& invocation) {
    return BuildMatrix(invocation, NewMatrixFlags(invocation.context));
}

// Array([columns, rows, value, mode])
Error Array(Invocation& invocation) { return BuildMatrix(invocation, {}); }

// Vector(count [, type, value])
Error Vector(Invocation& invocation) {
    constexpr uint32_t kByteStringType = 0x101;
    constexpr int kFlagsShift = 16;
    const uint32_t word = invocation.UInt32(1);
    const bool isByteString = word == kByteStringType;
    VectorBlock* vector = invocation.Pool().Take(
        isByteString ? ElemType::UInt8 : static_cast<ElemType>(word), invocation.Int64(0));
    if (!vector) return Error::CannotCreateVector;

    vector->flags = isByteString ? VectFlag::BigString : static_cast<VectFlag>(word >> kFlagsShift);
    vector->flags.Clear(VectFlag::LockedPages);
    DispatchElemType(vector->elemType, [&]<typename T>() {
        const Value& value = invocation.Given(2);
        std::ranges::fill(vector->Elements<T>(), std::is_same_v<T, uint8_t>
                                                     ? ToElement<T>(RoundToInt(value.re) & 0xFF)
                                                     : ToElement<T>(value.re, value.ext));
    });
    if (vector->IsBigString() && *vector->Data() == 0) vector->cols = 0;
    return invocation.ReturnBlock(vector);
}

constexpr Builtin kArrayConstructorBuiltins[] = {
    {Command::Array, Array},
    {Command::Matrix, Matrix, Attribute::ComplexOverComplex},
    {Command::Vector, Vector},
};

}  // namespace

void RegisterArrayConstructorBuiltins() { RegisterBuiltins(kArrayConstructorBuiltins); }

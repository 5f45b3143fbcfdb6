// The operators, where one operand or both are arrays.

#include "interp/operands/array_operations.h"

#include <cmath>

#include "algorithms/hn/layout.h"
#include "base/arithmetic/r80_math.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/extended.h"
#include "interp/operands/hn_operands.h"
#include "interp/operands/matrix_algebra.h"

namespace {

template <typename T>
constexpr bool kIsComplex = std::is_same_v<T, Complex>;

bool IsOrdering(Op op) {
    return op == Op::Less || op == Op::Greater || op == Op::LessEqual || op == Op::GreaterEqual;
}

// "=" and "<>" without a dot give one number for the whole arrays.
bool ComparesWhole(Operator what) {
    return !what.dotted && (what.op == Op::Equal || what.op == Op::NotEqual);
}

bool ComparesElements(Operator what) {
    // TestsEquality also holds for a plain "=", so that case must be ruled out first.
    if (ComparesWhole(what)) return false;
    return IsOrdering(what.op) || what.TestsEquality() || what.TestsInequality();
}

// Between arrays only ".==" and ".~=" allow for rounding errors.
bool ComparesLoosely(Operator what) {
    return what.dotted && (what.op == Op::DoubleEqual || what.op == Op::TildeEqual);
}

bool IsArithmetic(Op op) {
    return op == Op::Add || op == Op::Subtract || op == Op::Multiply || op == Op::Divide ||
           op == Op::LeftDivide || op == Op::Power;
}

bool IsIntegerOperator(Op op) {
    return op == Op::And || op == Op::Or || op == Op::Xor || op == Op::Div || op == Op::Mod ||
           op == Op::Mul;
}

bool HasArrayForm(Operator what) {
    // These work element by element anyway and have no dotted form. The arithmetic operators left
    // for the last line have both, because there the dot separates element-wise from matrix
    // algebra.
    if (what.op == Op::Add || what.op == Op::Subtract || IsOrdering(what.op)) return !what.dotted;
    if (IsIntegerOperator(what.op) || what.op == Op::FMod) return !what.dotted;
    return IsArithmetic(what.op) || what.TestsEquality() || what.TestsInequality();
}

bool HoldsExtended(const Value& operand) { return operand.IsArray() && IsExtended(*operand.block); }

bool IsLogical(const Value& operand) {
    return operand.IsArray() && operand.block->flags.Has(VectFlag::Logical);
}

template <typename X, typename Y>
auto Power(X base, Y exponent) {
    // The types decide, not the values: one complex operand makes every result complex, while a
    // real -1 to the power 0.5 stays real and gives NaN.
    if constexpr (kIsComplex<X> || kIsComplex<Y>) {
        return ComplexPow(Complex{base}, Complex{exponent});
    } else {
        return std::pow(base, exponent);
    }
}

// One operation, from its two operands to the result in the left one.
class ArrayOperation {
public:
    // Keeps references, so both operands must outlive the object, and the work changes them in
    // place. At least one must be an array, because FirstArray falls back on the right one without
    // a test.
    ArrayOperation(TempArrayPool& pool, Operator what, Value& left, Value& right)
        : pool_(pool), what_(what), left_(left), right_(right) {}

    Error Run() {
        if (!HasArrayForm(what_)) return Error::BadMatrixOperation;
        for (const Value* operand : {&left_, &right_}) {
            if (operand->IsArray() && !HasSoundShape(*operand->block)) return Error::Internal;
        }
        if (ComparesWhole(what_)) return CompareWhole();

        // Has to be settled before Compute, which replaces the left operand and releases blocks
        // whose flags are read here.
        const bool isLogical = ComparesElements(what_) || (IsIntegerOperator(what_.op) &&
                                                           IsLogical(left_) && IsLogical(right_));
        RETURN_IF_FAILED(Compute());
        VectorBlock& result = *left_.block;
        // Also clears the flag: a result that reuses the block of a logical operand would
        // otherwise stay logical after adding 1.
        result.flags.Set(VectFlag::Logical, isLogical);
        left_ = ArrayValue(&result);
        // A 1 by 3 row times a 3 by 1 column ends here as a number. The element is copied out
        // before its block is released.
        if (result.rows == 1 && result.cols == 1) {
            left_ = ElementValue(left_, 0);
            pool_.Release(&result);
        }
        return Error::None;
    }

private:
    bool BothAreArrays() const { return left_.IsArray() && right_.IsArray(); }
    Value& FirstArray() const { return left_.IsArray() ? left_ : right_; }
    Value& Other() const { return left_.IsArray() ? right_ : left_; }
    Algebra Form() const { return what_.dotted ? Algebra::ElementWise : Algebra::Matrix; }

    // Compares counts, not shapes: 2 by 3 goes with 1 by 6, and the result takes the shape of the
    // left one.
    bool CountsAgree() const {
        return !BothAreArrays() || ElementCount(*left_.block) == ElementCount(*right_.block);
    }

    template <typename Function>
    Error Combine(Function f) {
        return CountsAgree() ? CombineElements(pool_, left_, right_, f) : Error::SizesDontFit;
    }

    Error Compute() {
        // Between two arrays, complex wins over extended. VisitOperand cannot read packed extended
        // values, so they become doubles first.
        if (BothAreArrays() && (HoldsComplex(left_) || HoldsComplex(right_))) {
            RETURN_IF_FAILED(NarrowToDoubles(pool_, left_));
            RETURN_IF_FAILED(NarrowToDoubles(pool_, right_));
        }
        // Holds for a complex scalar beside an array that cannot turn complex. Its imaginary part
        // is dropped below, also beside an array of extended values.
        if (Other().IsComplex() && !TakesComplexScalar()) {
            // A complex base keeps its imaginary part until the power is taken, and the real part
            // of the result is stored. For the base i and the exponent 2 that gives -1, where
            // dropping it first would give 0.
            if (what_.op == Op::Power && left_.IsComplex() && !HoldsExtended(right_)) {
                return Combine([](auto x, auto y) { return RealPart(Power(x, y)); });
            }
            Other() = Value::FromReal(Other().re);
        }
        if (HoldsExtended(left_) || HoldsExtended(right_)) return ComputeExtended();

        // HasArrayForm has let in nothing else, so what reaches the default is an integer operator
        // or a comparison.
        switch (what_.op) {
            case Op::Add: return Combine([](auto x, auto y) { return x + y; });
            case Op::Subtract: return Combine([](auto x, auto y) { return x - y; });
            case Op::Multiply: return Multiply();
            case Op::Divide: return Divide(right_);
            case Op::LeftDivide: return Divide(left_);
            case Op::Power: return Raise();
            case Op::FMod: return FloatingRemainder();
            default: return IsIntegerOperator(what_.op) ? ComputeIntegers() : CompareElements();
        }
    }

    // A real matrix turns complex for arithmetic; a plain vector never does.
    bool TakesComplexScalar() const {
        // A real matrix times i becomes a complex matrix, but a comparison or an integer operator
        // uses just the real part of the scalar.
        const VectorBlock& block = *FirstArray().block;
        return block.IsComplex() ||
               (block.elemType == ElemType::RealMatrix && IsArithmetic(what_.op));
    }

    Error Multiply() {
        if (BothAreArrays()) return MatMulOperands(pool_, left_, right_, Form());
        return Combine([](auto x, auto y) { return x * y; });
    }

    // Dividing is multiplying by the inverse. Macros see the rounding that this brings.
    Error Divide(Value& divisor) {
        // The scalar is overwritten by its reciprocal, so dividing by 4 multiplies each element by
        // 0.25.
        if (!divisor.IsArray()) {
            divisor = divisor.IsComplex() ? ScalarValue(1 / divisor.AsComplex())
                                          : ScalarValue(1 / divisor.re);
            return Multiply();
        }
        const Error error = InvertArray(pool_, divisor, Form());
        // The fit reads both operands again, so it depends on a failed InvertArray leaving them as
        // they were.
        if (error == Error::SizesDontFit && BothAreArrays()) return FitByLeastSquares();
        return Failed(error) ? error : Multiply();
    }

    // `A \ column` with a tall matrix, or `row / A` with a wide one.
    Error FitByLeastSquares() {
        if (what_.op == Op::LeftDivide) {
            return right_.block->cols == 1 ? SolveLeastSquares(pool_, left_, right_)
                                           : Error::SizesDontFit;
        }
        if (left_.block->rows != 1) return Error::SizesDontFit;
        // x * A = row is solved as transposed(A) * transposed(x) = transposed(row), which needs
        // the matrix on the left. The row itself is not transposed, as its elements lie in the
        // same order as a column's.
        std::swap(left_, right_);
        RETURN_IF_FAILED(Transpose(pool_, left_));
        RETURN_IF_FAILED(SolveLeastSquares(pool_, left_, right_));
        // The solution is a column, and exchanging its counts makes it a row without moving
        // elements. For a 1 by 3 row and a 2 by 3 matrix, the transposed matrix is 3 by 2 and the
        // 2 by 1 solution becomes 1 by 2.
        std::swap(left_.block->rows, left_.block->cols);
        return Error::None;
    }

    Error Raise() {
        const VectorBlock* base = left_.IsArray() ? left_.block : nullptr;
        // Only a square matrix larger than 1 by 1 has a matrix power. An undotted power of any
        // other base, such as a vector or a scalar, is taken element by element like the dotted
        // one.
        if (!what_.dotted && base && base->IsMatrix() && base->rows == base->cols &&
            base->rows > 1) {
            return MatrixPower(pool_, left_, right_);
        }
        return Combine([](auto x, auto y) { return Power(x, y); });
    }

    // For operators that know only real numbers: a complex array has them applied to each part.
    // Against a real array its imaginary parts become 0.
    template <typename Function>
    Error CombineByParts(Function f) {
        // The first array decides: if it is real, the result is real even when the second array is
        // complex.
        if (!HoldsComplex(FirstArray())) {
            return Combine([&](auto x, auto y) { return f(RealPart(x), RealPart(y)); });
        }
        // A scalar takes part in the imaginary parts too, a real one with 0 there.
        const bool keepsImaginary = !Other().IsArray() || HoldsComplex(Other());
        return Combine([&](auto x, auto y) {
            const Complex a{x}, b{y};
            return Complex{f(a.re, b.re), keepsImaginary ? f(a.im, b.im) : 0};
        });
    }

    Error ComputeIntegers() {
        // IntOp32 writes its result into x, which is the lambda's own copy of the element. Where
        // it fails, the element becomes 0.
        return CombineByParts(
            [what = what_](double x, double y) { return Failed(IntOp32(what, x, y)) ? 0 : x; });
    }

    // With a scalar, that scalar replaces a remainder that does not exist.
    Error FloatingRemainder() {
        // Between arrays, a remainder that does not exist stays NaN.
        if (BothAreArrays())
            return CombineByParts([](double x, double y) { return std::fmod(x, y); });
        const Complex s = Other().AsComplex();
        // CombineByParts would pair the imaginary parts with 0, so a real scalar is given as both
        // parts: 5+7i with the scalar 4 leaves 1+3i.
        if (HoldsComplex(FirstArray()))
            Other() = ScalarValue(Complex{s.re, s.im == 0 ? s.re : s.im});
        return CombineByParts([scalarIsLeft = !left_.IsArray()](double x, double y) {
            // fmod gives NaN for a divisor of 0, and then the scalar steps in: 5 against the
            // elements 0 and 3 gives 5 and 2, while an array against the scalar 0 gives zeros.
            const double remainder = std::fmod(x, y);
            return std::isfinite(remainder) ? remainder : scalarIsLeft ? x : y;
        });
    }

    template <typename Test>
    Error Compare(Test holds) {
        return Combine([&](auto x, auto y) { return holds(RealPart(x), RealPart(y)) ? 1.0 : 0.0; });
    }

    Error CompareElements() {
        // Compute has already reduced a complex scalar beside a real array to its real part, so
        // this refuses complex arrays.
        if (HoldsComplex(left_) || HoldsComplex(right_)) return Error::BadMatrixOperation;
        switch (what_.op) {
            case Op::Less: return Compare(std::less());
            case Op::Greater: return Compare(std::greater());
            case Op::LessEqual: return Compare(std::less_equal());
            case Op::GreaterEqual: return Compare(std::greater_equal());
            default: break;
        }
        // One test serves both directions: for an inequality wanted is false, and the comparison
        // with it turns the answer round.
        const bool wanted = what_.TestsEquality(), loosely = ComparesLoosely(what_);
        return Compare([=](double x, double y) {
            return (DoubleEquals(x, y) || (loosely && R80NearlyEqual(x, y))) == wanted;
        });
    }

    Error CompareWhole() {
        // Arrays of different counts are no error here: they are unequal, so "=" gives 0 and "<>"
        // gives 1. The answer must be known before the blocks are released.
        const bool holds = AreEqual() == what_.TestsEquality();
        pool_.Release(left_.block);
        pool_.Release(right_.block);
        left_ = Value::FromReal(holds);
        return Error::None;
    }

    // A scalar equals an array of one element, or a vector of extended values that all equal it.
    bool AreEqual() const {
        const int64_t count = ElementCount(*FirstArray().block);
        const bool isExtended = HoldsExtended(left_) || HoldsExtended(right_);
        if (!CountsAgree()) return false;
        // Shapes count only where there are elements and none are extended, so two empty arrays
        // are equal whatever their rows and columns.
        if (count > 0 && !isExtended && !HaveOneShape()) return false;
        for (int64_t k = 0; k < count; ++k) {
            const Value x = ElementValue(left_, k), y = ElementValue(right_, k);
            // Exact, without allowance for rounding. AsR80 covers the real part in full precision,
            // and the imaginary part is compared apart.
            if (x.AsR80() != y.AsR80() || x.AsComplex().im != y.AsComplex().im) return false;
        }
        return true;
    }

    bool HaveOneShape() const {
        if (!BothAreArrays()) return ElementCount(*FirstArray().block) == 1;
        const VectorBlock &a = *left_.block, &b = *right_.block;
        // Two plain vectors of doubles need equal counts only, since their headers' rows and
        // columns carry no meaning.
        return (a.rows == b.rows && a.cols == b.cols) ||
               (a.elemType == ElemType::Double && b.elemType == ElemType::Double);
    }

    // The operator as R80Operation is to see it for a single pair.
    Operator ScalarForm() const {
        // The dot changes its meaning here: for a pair it asks for a loose comparison. So ".=="
        // becomes a dotted Equal and "==" a plain one, while arithmetic operators simply lose
        // their dot.
        if (what_.TestsEquality()) return {Op::Equal, ComparesLoosely(what_)};
        if (what_.TestsInequality()) return {Op::NotEqual, ComparesLoosely(what_)};
        return {what_.op};
    }

    // Always element by element. The result has the type of the first array, except that a logical
    // one holds doubles.
    Error ComputeExtended() {
        if (!CountsAgree()) return Error::SizesDontFit;
        Operator what = ScalarForm();
        // For operators other than the two divisions this reference goes unused.
        Value& divisor = what.op == Op::Divide ? right_ : left_;
        if (what_.dotted && (what.op == Op::Divide || what.op == Op::LeftDivide) &&
            !divisor.IsArray()) {
            // A dotted division by a scalar takes the reciprocal once and multiplies by it, so it
            // can round differently from the undotted one, which divides each pair.
            divisor = ScalarValue(R80Div(1, divisor.AsR80()));
            what.op = Op::Multiply;
        }
        // The first array decides again: doubles combined with extended values are computed as R80
        // but stored as doubles.
        const bool staysExtended = HoldsExtended(FirstArray()) && !ComparesElements(what_);
        const ElemType type =
            staysExtended ? ElemType::Extended : ResultType<double>(left_, right_);
        VectorBlock* result = TakeResultBlock(pool_, type, left_, right_);
        if (!result) return Error::CannotCreateVector;
        // The type is never complex here, so the block's count is also its number of elements.
        for (int64_t k = 0; k < result->count; ++k) {
            Value x = ElementValue(left_, k);
            // The result arrives in x, a copy. Both elements are read before the store below,
            // because the result may lie in the block of either operand.
            if (!R80Operation(what, x, ElementValue(right_, k))) return Error::BadMatrixOperation;
            StoreElement(*result, k, x);
        }
        ReplaceOperands(pool_, result, left_, right_);
        return Error::None;
    }

    TempArrayPool& pool_;
    const Operator what_;
    Value& left_;
    Value& right_;
};

}  // namespace

Error MArrayOperation(MacroContext& context, Operator what, Value& left, Value& right) {
    // Hn numbers must be taken out first, since ArrayOperation would read their blocks as
    // elements.
    if (left.IsHn() || right.IsHn()) return HnBinaryOp(context, what, left, right);
    return ArrayOperation(context.eval->pool, what, left, right).Run();
}

Error NegateArray(MacroContext& context, Value& operand) {
    TempArrayPool& pool = context.eval->pool;
    if (!operand.IsHn()) return MapElements(pool, operand, [](auto x) { return -x; });
    // The sign is changed inside the block, so a block that a variable still owns must not be the
    // one changed.
    RETURN_IF_FAILED(pool.MakeWritable(operand));
    operand.block->Data<HnStoredHeader>()->negative ^= 1;
    // Must follow the flip, so that the double is formed with the new sign.
    HnToDouble(operand);
    return Error::None;
}

Error TransposeArray(MacroContext& context, Value& operand) {
    if (operand.IsHn()) return Error::None;
    // Transposing goes by the rows and columns of the header, so the elements must cover them
    // first.
    return HasSoundShape(*operand.block) ? Transpose(context.eval->pool, operand) : Error::Internal;
}

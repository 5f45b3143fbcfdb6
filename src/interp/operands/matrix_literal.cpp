// Matrices that are written out: [1, 2; 3, 4], [0:0.1:1], [A, B], [1 2 3].v4.
//
// The size is known only at the closing bracket. So the elements are first collected as pieces,
// each a ramp or a block with its place, and then written into a result of the right type.

#include <cmath>
#include <vector>

#include "base/numbers/number_text.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/selection_walk.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/source/line_reader.h"

namespace {

// Equally spaced numbers. A single one is the shortest ramp.
class Ramp {
public:
    Ramp() = default;
    explicit Ramp(const Value& only) : start_(only) {}

    int64_t Count() const { return count_; }
    bool IsComplex() const { return start_.IsComplex(); }
    bool IsExact() const { return isExact_ || start_.ext.HasValue(); }

    // a:*n
    void Repeat(double times) { count_ = std::max<int64_t>(RoundSaturated<int64_t>(times), 0); }

    // a:b, or with a step a:s:b.
    Error RunTo(const Value& end, const Value* step) {
        isExact_ = start_.ext.HasValue() || end.ext.HasValue() || (step && step->ext.HasValue());
        step_ = step ? step->AsR80() : 1;
        // Measure divides by the step, and At takes a zero step for a value without a ramp.
        if (step_ == 0) return Error::BadParameters;
        const R80Precision precision;
        // The pointer turns into the bool hasStep: only a step that was written out is examined
        // for 1/n.
        isExact_ ? Measure<R80>(end, step) : Measure<double>(end, step);

        if (!start_.IsComplex() && !end.IsComplex() && !(step && step->IsComplex()))
            return Error::None;
        start_.imag = start_.AsComplex().im;
        start_.kind = ValueKind::Complex;
        const double rise = end.AsComplex().im - start_.imag;
        // Without a written step the imaginary part rises evenly: from 1 to 3+4i there are three
        // elements, 1, 2+2i and 3+4i. The count comes from the real parts alone.
        imaginaryStep_ = step ? step->AsComplex().im : count_ > 1 ? rise / (count_ - 1) : 0;
        return Error::None;
    }

    Value At(int64_t k) const {
        // A single or repeated value is handed out as it is, with its imaginary part or extended
        // copy.
        if (step_ == 0) return start_;
        const Value real = isExact_ ? ScalarValue(RealAt<R80>(k)) : ScalarValue(RealAt<double>(k));
        return IsComplex() ? ScalarValue(Complex{real.re, start_.imag + k * imaginaryStep_}) : real;
    }

private:
    template <typename Real>
    void Measure(const Value& end, bool hasStep) {
        constexpr double kSlack = 1.0001, kTolerance = 1e-14, kExactTolerance = 1e-17;
        const Real start = start_.AsR80(), step = step_;
        // The slack adds the first element and forgives rounding: 0:0.1:1 gives 10 + 1.0001, cut
        // to 11, even if the quotient falls just short of 10. 1:2:6 gives 3.5001, hence 1, 3, 5.
        const double count = (static_cast<Real>(end.AsR80()) - start) / step + kSlack;
        // An end on the wrong side of the start gives an empty ramp, as with 5:1. The cap comes
        // before the conversion, so that a huge or infinite quotient cannot overflow it.
        count_ = count >= 1 ? TruncToInt64(std::min(count, kTwoPow32)) : 0;

        // With a step of 1/n and a start that is a multiple of it, dividing by n hits every
        // multiple exactly.
        const Real n = std::round(1 / step);
        // For steps beyond 2 in size n is 0 and must not reach 1 / n. Written with a negation, the
        // test also turns away NaN.
        if (!hasStep || n == 0 || !(std::fabs((step - 1 / n) / step) < kTolerance)) return;
        const Real miss = std::fabs(start - std::round(n * start) / n);
        if (miss <= (isExact_ ? kExactTolerance * std::fabs(start) : kTolerance)) perUnit_ = n;
    }

    template <typename Real>
    Real RealAt(int64_t k) const {
        const Real start = start_.AsR80(), step = step_, n = perUnit_;
        // With a step of 0.1 and n = 10, element 3 of a ramp from 0 is 3 / 10 = 0.3, whereas 3 *
        // 0.1 gives 0.30000000000000004 in doubles.
        return n != 0 ? std::round(n * start + k) / n : start + k * step;
    }

    Value start_;
    int64_t count_ = 1;
    R80 step_ = 0;
    R80 perUnit_ = 0;
    double imaginaryStep_ = 0;
    bool isExact_ = false;
};

// Its row and col place the top left corner in the result; At counts the elements of the piece row
// by row.
struct Piece {
    Ramp ramp;
    Value array;  // In place of the ramp.
    Extent size;
    int64_t row = 0;
    int64_t col = 0;

    Value At(int64_t k) const { return array.IsArray() ? ElementValue(array, k) : ramp.At(k); }
};

struct Suffix {
    char letter = '\0';
    ElemType type = ElemType::None;  // Of a vector.
};

// Leaves the cursor alone unless the whole word is a suffix, so .v4 is taken but .v4x is left for
// whatever parses next. The digits behind v are the number of an ElemType.
Suffix ParseSuffix(Cursor& cursor) {
    const std::string_view word = *cursor == '.' ? IdentifierAt(cursor + 1) : "";
    if (word.empty()) return {};
    const char letter = ToLower(word.front());
    const auto code = ParseUnsigned(word.substr(1), 10);
    const bool isVector = letter == 'v' && code.length == word.size() - 1;
    const bool isMatrix = word.size() == 1 && (letter == 'a' || letter == 'm' || letter == 'c');
    if (!isVector && !isMatrix) return {};

    cursor = word.end();
    if (!isVector) return {letter};
    if (code.length == 0) return {letter, ElemType::Double};
    // Clamped before the cast, so that a huge number cannot wrap round to a valid type.
    const auto type = static_cast<ElemType>(std::min<uint64_t>(code.value, UINT16_MAX));
    return {letter, type < ElemType::RealMatrix && type != ElemType::Int8 ? type : ElemType::None};
}

// Parse collects the pieces and then calls Build once. The place of a piece is settled while
// parsing, but the width of the result and its type only with the last element and the suffix, so
// nothing is written before. The cursor is the caller's own.
class LiteralParser {
public:
    LiteralParser(MacroContext& context, Cursor& cursor)
        : context_(context), pool_(context.eval->pool), cursor_(cursor) {}

    Error Parse(Value& value) {
        for (SkipBlanks(++cursor_); *cursor_ != ']'; SkipBlanks(cursor_)) {
            if (*cursor_ == '\0') {
                RETURN_IF_FAILED(ContinueOnNextLines());
            } else if (Accept(cursor_, ';')) {
                EndRow();
            } else if (!Accept(cursor_, ',')) {
                RETURN_IF_FAILED(ParseElement());
            }
        }
        // A semicolon before the bracket opens no further row. An empty literal still ends one,
        // which gives 1 row and 0 columns.
        if (rowSize_.rows > 0 || size_.rows == 0) EndRow();
        return Build(ParseSuffix(++cursor_), value);
    }

private:
    // The cursor moves to a copy of the lines up to the closing bracket and what follows it there.
    // The rest of the statement line is parsed from that copy, so the context keeps it.
    Error ContinueOnNextLines() {
        // Such text does not come from the lines of a macro, so there are none to continue on.
        if (context_.eval->flags.Any(Interp::CommandString | Interp::ExpressionText)) {
            return Error::BadBracket;
        }
        const Cursor start = context_.readPos;
        const Cursor close = FindClosingParen(start);
        if (*close != ']') return Error::BadBracket;
        const std::string_view rest = ScanStatementExtent(close);
        context_.readPos = rest.data() + rest.size();

        std::string lines(start, context_.readPos);
        std::ranges::replace_if(
            lines, [](char c) { return c == '\r' || c == '\n'; }, ' ');
        std::string& kept = context_.continuedLiterals[start];
        // An equal text is not assigned again, so that cursors into it from an evaluation still
        // under way stay valid.
        if (kept != lines) kept = std::move(lines);
        cursor_ = kept.c_str();
        return Error::None;
    }

    void EndRow() {
        size_.cols = std::max(size_.cols, rowSize_.cols);
        // A row without elements counts as one row of zeros, as in [1;;2].
        size_.rows += std::max<int64_t>(rowSize_.rows, 1);
        rowSize_ = {};
    }

    Error ParseOperand(Value& value) {
        RETURN_IF_FAILED(EvalOperand(context_, cursor_, Place::LiteralElement, value));
        if (value.IsHn()) value = FirstElement(value);
        return value.kind == ValueKind::Empty ? Error::NotEnoughParameters : Error::None;
    }

    Error ParseScalar(Value& value) {
        RETURN_IF_FAILED(ParseOperand(value));
        return value.IsScalar() ? Error::None : Error::WrongParameterType;
    }

    Error ParseElement() {
        Value first;
        RETURN_IF_FAILED(ParseOperand(first));
        if (first.IsArray()) return *cursor_ == ':' ? Error::WrongParameterType : AddArray(first);

        Ramp ramp(first);
        if (Accept(cursor_, ':')) RETURN_IF_FAILED(ParseRamp(ramp));
        if (*cursor_ == ':') return Error::TooManyParameters;
        isComplex_ |= ramp.IsComplex();
        isExact_ |= ramp.IsExact();
        return Add({.ramp = ramp, .size = {ramp.Count(), 1}});
    }

    Error ParseRamp(Ramp& ramp) {
        const bool repeats = Accept(cursor_, '*');
        Value second, third;
        RETURN_IF_FAILED(ParseScalar(second));
        if (repeats) {
            ramp.Repeat(second.re);
            return Error::None;
        }
        // The value in the middle turns out to be the step only when a second colon follows:
        // 0:0.1:1 has second = 0.1 and third = 1.
        if (!Accept(cursor_, ':')) return ramp.RunTo(second, nullptr);
        RETURN_IF_FAILED(ParseScalar(third));
        return ramp.RunTo(third, &second);
    }

    // A copy, since the elements that follow may change the variable.
    Error AddArray(Value& array) {
        RETURN_IF_FAILED(pool_.MakeWritable(array));
        const VectorBlock& block = *array.block;
        if (!HasSoundShape(block)) return Error::Internal;
        isComplex_ |= block.IsComplex();
        isExact_ |= IsExtended(block);
        const bool isMatrix = block.elemType >= ElemType::RealMatrix;
        return Add({.array = array, .size = isMatrix ? ExtentOf(block) : Extent{block.count, 1}});
    }

    Error Add(Piece piece) {
        if (piece.size.cols > kMaxVectorCount) return Error::CannotCreateVector;
        piece.row = size_.rows;
        piece.col = rowSize_.cols;
        // Pieces are set side by side, aligned at the top: a 2x2 and a 3x1 array make a row 3 wide
        // and 3 high.
        rowSize_ = {rowSize_.cols + piece.size.cols, std::max(rowSize_.rows, piece.size.rows)};
        pieces_.push_back(piece);
        return Error::None;
    }

    void WritePieces(VectorBlock& result) const {
        std::ranges::fill(result.Bytes(), 0);
        const R80Precision precision;
        for (const Piece& piece : pieces_) {
            for (int64_t row = 0, k = 0; row < piece.size.rows; ++row) {
                // In [1, 2; 3, 4] the 4 has row 1 and column 1, and with a width of 2 it goes to
                // index 3.
                const int64_t at = (piece.row + row) * size_.cols + piece.col;
                for (int64_t col = 0; col < piece.size.cols; ++col) {
                    StoreElement(result, at + col, piece.At(k++));
                }
            }
        }
    }

    Error Build(Suffix suffix, Value& value) {
        // A complex element overrules a vector suffix: the result is then a complex matrix.
        if (suffix.type != ElemType::None && !isComplex_) return BuildVector(suffix.type, value);
        VectorBlock* matrix =
            TakeMatrix(pool_, isComplex_ || suffix.letter == 'c', size_.rows, size_.cols);
        if (!matrix) return Error::CannotCreateVector;
        if (suffix.letter != 'a') matrix->flags = NewMatrixFlags(context_);
        WritePieces(*matrix);
        value = ArrayValue(matrix);
        return Error::None;
    }

    Error BuildVector(ElemType type, Value& value) {
        if (std::max(size_.rows, size_.cols) > kMaxVectorCount) return Error::CannotCreateVector;
        const int64_t count = size_.rows * size_.cols;
        // Elements are written as doubles or extended numbers first and converted together at the
        // end; a vector of that very type needs no second block.
        VectorBlock* numbers = pool_.Take(isExact_ ? ElemType::Extended : ElemType::Double, count);
        VectorBlock* vector =
            numbers && numbers->elemType == type ? numbers : pool_.Take(type, count);
        if (!numbers || !vector) return Error::CannotCreateVector;
        WritePieces(*numbers);
        if (vector != numbers) ConvertElements(*vector, 0, *numbers, count);
        value = type == ElemType::Double ? ArrayValue(vector) : Value::FromBlock(vector);
        return Error::None;
    }

    MacroContext& context_;
    TempArrayPool& pool_;
    Cursor& cursor_;
    std::vector<Piece> pieces_;
    Extent size_{};     // Of the rows that have ended.
    Extent rowSize_{};  // Of the one that is being written.
    bool isComplex_ = false;
    bool isExact_ = false;
};

}  // namespace

Error ParseMatrixLiteral(MacroContext& context, Cursor& cursor, Value& value) {
    return LiteralParser(context, cursor).Parse(value);
}

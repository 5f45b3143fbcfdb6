// Functions that change the form of a value.

#include <algorithm>
#include <cmath>

#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/operands/hn_operands.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/status_cells.h"

namespace {

// Val(text [, options, status])
Error Val(Invocation& invocation) {
    // Bit 0 is for Val itself and bits 1 to 5 go to the evaluator. Options of 3 keep the kind and
    // pass on 2.
    constexpr uint32_t kKeepKind = 1, kEvaluatorOptions = 0x3E;
    enum : int32_t { kOther = 0, kReal = 1, kComplex = 2, kArray = 3 };

    const auto options = Flags<ExprText>::FromBits(invocation.UInt32(1) & kEvaluatorOptions);
    Value value;
    double status = 0;
    const Error error = EvalExprText(invocation.context, invocation.Text(0), options, value,
                                     invocation.IsVariable(2) ? &status : nullptr);
    // Stored before the error is returned, so that a failed evaluation still reports its status to
    // the macro.
    invocation.SetNumber(2, status);
    RETURN_IF_FAILED(error);

    // Complex is tested before array, so a value that is both reports 2.
    invocation.Cells().results[0] = value.IsComplex()  ? kComplex
                                    : value.IsArray()  ? kArray
                                    : value.IsScalar() ? kReal
                                                       : kOther;
    if (invocation.UInt32(1) & kKeepKind || value.kind == ValueKind::Real)
        return invocation.Return(value);
    // Unless the caller asked to keep the kind, anything but a Real shrinks to its real part.
    return invocation.Return(value.re);
}

// R64(x), Real(x)
Error R64(Invocation& invocation) { return invocation.Return(invocation.Number(0)); }

// R64c(z)
Error R64c(Invocation& invocation) {
    constexpr double kNegligible = 1e12;
    const Complex z = invocation.ComplexNumber(0);
    // The imaginary part is dropped when it is less than 1e-12 of the real part: for 1e6 + 1e-7i,
    // 1e5 is below 1e6, so the result is real. Multiplying avoids a division by a real part of
    // zero; 0 + 0i stays complex, since 0 >= 0.
    const bool staysComplex =
        invocation.Given(0).IsComplex() && std::fabs(z.im) * kNegligible >= std::fabs(z.re);
    return staysComplex ? invocation.Return(z) : invocation.Return(z.re);
}

// R80(x)
Error Extended(Invocation& invocation) { return invocation.ReturnR80(invocation.Given(0).AsR80()); }

// BigString(size or text [, least size, fill]), BStr
Error BigString(Invocation& invocation) {
    constexpr int64_t kDefaultSize = 256;
    // A missing or textual argument counts as 0, which means no least size and a fill of zeros.
    const auto numberAt = [&](int k) { return invocation.IsNumber(k) ? invocation.Int(k) : 0; };

    // Kept in a variable of its own because the view below may point into it.
    const std::string digits =
        invocation.Given(0).IsHn() ? HnFormatText(*invocation.Vector(0), false, 0) : "";
    const bool hasText = invocation.IsText(0) || !digits.empty();
    const std::string_view text =
        invocation.IsText(0) ? invocation.Text(0) : std::string_view(digits);
    int64_t size = hasText                  ? std::ssize(text)
                   : invocation.IsNumber(0) ? TruncToInt(invocation.Number(0))
                                            : 0;
    // An empty text keeps its size of 0; only a missing or zero size gets the default.
    if (!hasText && size == 0) size = kDefaultSize;
    // The least size can only enlarge: a text of 3 with a least size of 10 takes 10. It also lifts
    // a negative size to 0 or more.
    size = std::max<int64_t>(size, numberAt(1));

    VectorBlock* block = invocation.Pool().TakeZeroed(ElemType::UInt8, size);
    if (!block) return Error::CannotCreateVector;
    if (!text.empty()) {
        // The fill comes first, so it remains only behind the text and its NUL. Without a text it
        // is ignored and the block stays zeroed. If the text takes up the whole size, the NUL
        // lands one byte past it, so the block must have that byte to spare.
        std::ranges::fill(block->Bytes(), numberAt(2));
        *std::ranges::copy(text, block->Data<char>()).out = '\0';
    }
    block->flags = VectFlag::BigString;
    // The length of the text, not of the block; Len starts from it when it measures onward.
    block->cols = std::ssize(text);
    return invocation.ReturnBlock(block);
}

constexpr Builtin kConversionBuiltins[] = {
    {Command::Val, Val},
    {Command::Real, R64},
    {Command::R64, R64},
    {Command::R64c, R64c, Attribute::ComplexOverComplex},
    {Command::R80, Extended},
    {Command::BStr, BigString},
    {Command::BigString, BigString},
};

}  // namespace

void RegisterConversionBuiltins() { RegisterBuiltins(kConversionBuiltins); }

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
Error Val(Call& call) {
    constexpr uint32_t kKeepKind = 1, kEvaluatorOptions = 0x3E;
    enum : int32_t { kOther = 0, kReal = 1, kComplex = 2, kArray = 3 };

    const auto options = Flags<ExprText>::FromBits(call.UInt32(1) & kEvaluatorOptions);
    Value value;
    double status = 0;
    const Error error = EvalExprText(call.context, call.Text(0), options, value,
                                     call.IsVariable(2) ? &status : nullptr);
    call.SetNumber(2, status);
    RETURN_IF_FAILED(error);

    call.Cells().results[0] = value.IsComplex()  ? kComplex
                              : value.IsArray()  ? kArray
                              : value.IsScalar() ? kReal
                                                 : kOther;
    if (call.UInt32(1) & kKeepKind || value.kind == ValueKind::Real) return call.Return(value);
    return call.Return(value.re);
}

// R64(x), Real(x)
Error R64(Call& call) { return call.Return(call.Number(0)); }

// R64c(z)
Error R64c(Call& call) {
    constexpr double kNegligible = 1e12;
    const Complex z = call.ComplexNumber(0);
    const bool staysComplex =
        call.Given(0).IsComplex() && std::fabs(z.im) * kNegligible >= std::fabs(z.re);
    return staysComplex ? call.Return(z) : call.Return(z.re);
}

// R80(x)
Error Extended(Call& call) { return call.ReturnR80(call.Given(0).AsR80()); }

// BigString(size or text [, least size, fill]), BStr
Error BigString(Call& call) {
    constexpr int64_t kDefaultSize = 256;
    const auto numberAt = [&](int k) { return call.IsNumber(k) ? call.Int(k) : 0; };

    const std::string digits = call.Given(0).IsHn() ? HnFormatText(*call.Vector(0), false, 0) : "";
    const bool hasText = call.IsText(0) || !digits.empty();
    const std::string_view text = call.IsText(0) ? call.Text(0) : std::string_view(digits);
    int64_t size = hasText ? std::ssize(text) : call.IsNumber(0) ? TruncToInt(call.Number(0)) : 0;
    if (!hasText && size == 0) size = kDefaultSize;
    size = std::max<int64_t>(size, numberAt(1));

    VectorBlock* block = call.Pool().TakeZeroed(ElemType::UInt8, size);
    if (!block) return Error::CannotCreateVector;
    if (!text.empty()) {
        std::ranges::fill(block->Bytes(), numberAt(2));
        *std::ranges::copy(text, block->Data<char>()).out = '\0';
    }
    block->flags = VectFlag::BigString;
    block->cols = std::ssize(text);
    return call.ReturnBlock(block);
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

// The functions of numbers that treat an array otherwise than one element after the other: they
// change its type, pair it with a second array, or look at all of it.

#include <cmath>
#include <string>

#include "algorithms/hn/layout.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/hn_operands.h"
#include "interp/parse/parameters.h"
#include "interp/values/hn_block.h"
#include "numeric/builtins.h"

namespace {

// The element may arrive as a double, a Complex or an R80, so f has to accept all three, which is
// why the callers pass generic lambdas.
template <typename Function>
Error ReturnMapped(Invocation& invocation, Function f) {
    invocation.result = invocation.Given(0);
    return MapElements(invocation.Pool(), invocation.result, f);
}

// A scalar on either side gives false, since one number serves for every element. A longer operand
// passes too: with 5 elements in y and 3 in x, IsShorter(y, x) is false and the last two are not
// used.
bool IsShorter(const Value& operand, const Value& than) {
    return operand.IsArray() && than.IsArray() &&
           ElementCount(*operand.block) < ElementCount(*than.block);
}

// f(x, y) for the real parts of the first two parameters, in doubles.
template <typename Function>
Error ReturnPaired(Invocation& invocation, Function f) {
    // x is a reference to the result, so whatever is done to x below is already the return value.
    Value& x = invocation.result = invocation.Given(0);
    // An Hn number keeps its digits in a block, so it is turned into a plain number before it
    // could be taken for an array of elements.
    Value y = invocation.Given(1).IsHn() ? FirstElement(invocation.Given(1)) : invocation.Given(1);
    if (IsShorter(y, x)) return Error::SizesDontFit;
    RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), x));
    RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), y));
    // RealPart drops any imaginary part, so f gets two plain doubles whatever the operands held.
    return CombineElements(invocation.Pool(), x, y,
                           [&](auto a, auto b) { return f(RealPart(a), RealPart(b)); });
}

// The overload for the element's type decides the type of the result: a complex element gives a
// double, while an R80 keeps its extended precision.
double Magnitude(double x) { return std::fabs(x); }
double Magnitude(Complex z) { return ComplexAbs(z); }
R80 Magnitude(R80 x) { return std::fabs(x); }

// Brings every element type to a Complex, so that callers can ask for .re and .im alike. A real
// number gets the imaginary part 0, and an R80 is rounded to a double.
Complex InDoubles(Complex z) { return z; }
Complex InDoubles(R80 x) { return {static_cast<double>(x)}; }
Complex InDoubles(double x) { return {x}; }

// abs(array)
Error Abs(Invocation& invocation) {
    return ReturnMapped(invocation, [](auto x) { return Magnitude(x); });
}

// Real(array) and R64(array)
Error Real(Invocation& invocation) {
    // The way through InDoubles also turns an R80 array into doubles, which is what R64 needs.
    return ReturnMapped(invocation, [](auto x) { return InDoubles(x).re; });
}

// Imag(array)
Error Imag(Invocation& invocation) {
    return ReturnMapped(invocation, [](auto x) { return InDoubles(x).im; });
}

// Each imaginary part must vanish beside its own real part or, where that is about 0, beside the
// largest one.
bool IsAsGoodAsReal(std::span<const Complex> elements) {
    // An element such as 1 + 1e-13i passes at once, since 1 > 1e12 * 1e-13 = 0.1. With 1 + 1e-11i
    // the product is 10, and as 1 is not about 0 either, the whole array stays complex.
    constexpr double kRatio = 1e12, kAboutZero = 1e-12;
    double largestReal = 0, largestLoneImaginary = 0;
    for (const Complex z : elements) {
        const double re = std::fabs(z.re), im = std::fabs(z.im);
        // An infinite real part is left out, because it would make the last comparison true beside
        // any finite imaginary part.
        if (std::isfinite(re)) largestReal = std::max(largestReal, re);
        if (re > kRatio * im) continue;
        // Written as a negation so that a NaN real part, which fails every comparison, also ends
        // here.
        if (!(re < kAboutZero)) return false;
        largestLoneImaginary = std::max(largestLoneImaginary, im);
    }
    // The comparison is strict: with only zeros, or no elements at all, it reads 0 > 0 and the
    // answer is false.
    return largestReal > kRatio * largestLoneImaginary;
}

// R64c(array)
Error R64c(Invocation& invocation) {
    const VectorBlock& block = *invocation.Vector(0);
    // Only a complex array that passes the test is converted. Anything else is returned with the
    // element type it has.
    if (block.IsComplex() && IsAsGoodAsReal(block.Elements<Complex>())) return Real(invocation);
    return invocation.Return(invocation.Given(0));
}

// Bool(array) and Not(array)
Error Truth(Invocation& invocation) {
    // One lambda serves both commands: wanted is true for Bool and false for Not. An element is
    // false if both parts lie within 0.5 of 0, so 0.4 gives 0 with Bool and 1 with Not, while 0.5
    // and -0.7 count as true.
    RETURN_IF_FAILED(
        ReturnMapped(invocation, [wanted = invocation.command == Command::Bool](auto x) {
            const Complex z = InDoubles(x);
            const bool isFalse = std::fabs(z.re) < 0.5 && std::fabs(z.im) < 0.5;
            return isFalse != wanted ? 1.0 : 0.0;
        }));
    // The flag goes on the block that the result holds after the mapping, hence the access through
    // invocation.result.
    invocation.result.block->flags.Set(VectFlag::Logical);
    return Error::None;
}

// Complex(real parts, imaginary parts)
Error MakeComplex(Invocation& invocation) {
    // Only real parts are used on both sides, so Complex(1+5i, 2) gives 1+2i.
    return ReturnPaired(invocation, [](double re, double im) { return Complex{re, im}; });
}

// ComplexRad(array)
Error ComplexRad(Invocation&) { return Error::BadParameters; }

// atan2(y, x)
Error Atan2(Invocation& invocation) {
    return ReturnPaired(invocation, [](double y, double x) { return std::atan2(y, x); });
}

// GetLim(array, lowest, highest)
Error GetLim(Invocation& invocation) {
    // The mapping below needs an array and two plain real limits; every other combination is left
    // to ApplyToElements.
    if (!invocation.Given(0).IsArray() || invocation.Given(1).kind != ValueKind::Real ||
        invocation.Given(2).kind != ValueKind::Real) {
        return ApplyToElements(invocation);
    }
    const R80 lowest = invocation.Given(1).AsR80(), highest = invocation.Given(2).AsR80();
    // In this order a NaN passes neither limit, as with a number.
    return ReturnMapped(invocation, [&](auto x) {
        using Real = decltype(RealPart(x));
        // The limits are converted to the element's real type, and a complex element is reduced to
        // its real part. The lower limit comes last and so wins if the two cross: 5 with lowest 3
        // and highest 1 becomes 1 and then 3.
        return std::max<Real>(std::min<Real>(RealPart(x), highest), lowest);
    });
}

// Strict comparisons, so equal values and NaN never beat anything. Every command but Max is
// treated as Min.
bool Beats(Command command, R80 x, R80 y) { return command == Command::Max ? x > y : x < y; }

Error ExtremeOfAll(Invocation& invocation) {
    return VisitElements(*invocation.Vector(0), [&](auto elements) {
        // Starting from the infinity that any number beats needs no first element, as decltype
        // does not evaluate elements[0]. An empty array, or one of nothing but NaN, therefore
        // gives -INFINITY for Max and INFINITY for Min.
        decltype(RealPart(Unpack(elements[0]))) best =
            invocation.command == Command::Max ? -INFINITY : INFINITY;
        for (const auto element : elements) {
            const auto x = RealPart(Unpack(element));
            if (Beats(invocation.command, x, best)) best = x;
        }
        return invocation.Return(ScalarValue(best));
    });
}

// Max(array [, array or number]), and the same for Min
Error Extreme(Invocation& invocation) {
    if (!invocation.Has(1)) return ExtremeOfAll(invocation);
    Value& x = invocation.result = invocation.Given(0);
    const Value y =
        invocation.Given(1).IsHn() ? FirstElement(invocation.Given(1)) : invocation.Given(1);
    if (x.IsArray() && y.IsArray() && (HoldsComplex(x) || HoldsComplex(y)))
        return Error::WrongDataType;
    if (IsShorter(y, x)) return Error::SizesDontFit;

    // At least one operand must be an array here, or there would be no block to look at. If both
    // are, the first one is asked.
    const bool isExtended = IsExtended(*(x.IsArray() ? x : y).block);
    const ElemType type = isExtended ? ElemType::Extended : ResultType<double>(x, y);
    VectorBlock* result = TakeResultBlock(invocation.Pool(), type, x, y);
    if (!result) return Error::CannotCreateVector;
    for (int64_t k = 0; k < result->count; ++k) {
        const Value a = ElementValue(x, k), b = ElementValue(y, k);
        // Whenever Beats is false the second value is stored, and that includes NaN: Max of NaN
        // and 1 gives 1, but Max of 1 and NaN gives NaN.
        StoreElement(*result, k, Beats(invocation.command, a.AsR80(), b.AsR80()) ? a : b);
    }
    // x is still the first parameter up to this point. As it refers to invocation.result, this
    // call is also what delivers the new block.
    ReplaceOperands(invocation.Pool(), result, x, y);
    return Error::None;
}

// Cond(array, values where it is not 0, values where it is)
Error Cond(Invocation& invocation) {
    Value& condition = invocation.result = invocation.Given(0);
    RETURN_IF_FAILED(invocation.Pool().MakeWritable(condition));  // The values may run macro code.
    // The cursor points into this text while the parser walks along it, so the function keeps its
    // own copy. Both values are parsed from this one piece.
    const std::string text(invocation.Raw(1));
    Cursor cursor = text.c_str();
    // A second Invocation takes the parsed values, so the parameters and the result of the first
    // one stay as they are.
    Invocation values(invocation.context, invocation.command);
    RETURN_IF_FAILED(ParseParams(values, cursor, "ff", Place::Argument));

    const Value &ifTrue = values.Given(0), &ifFalse = values.Given(1);
    for (const Value* value : {&ifTrue, &ifFalse}) {
        // A plain real number is refused here; an array or a complex number is accepted.
        if ((!value->IsArray() && !value->IsComplex()) || value->IsHn())
            return Error::BadParameters;
        if (IsShorter(*value, condition)) return Error::SizesDontFit;
    }
    const bool isComplex = HoldsComplex(ifTrue) || HoldsComplex(ifFalse);
    const ElemType type = isComplex                      ? ElemType::ComplexMatrix
                          : IsExtended(*condition.block) ? ElemType::Extended
                                                         : ResultType<double>(condition);
    VectorBlock* result = TakeResultBlock(invocation.Pool(), type, condition);
    if (!result) return Error::CannotCreateVector;
    // The block is shaped after the condition, which is often a truth array such as Bool returns,
    // but the values put into it are not truth values.
    result->flags.Clear(VectFlag::Logical);
    // ElementCount and not count, because a complex block counts two doubles for each element.
    for (int64_t k = 0; k < ElementCount(*result); ++k) {
        // Compared with exactly 0, unlike Bool: an element of 0.3 selects the first value here.
        const bool holds = ElementValue(condition, k).AsComplex() != Complex{};
        StoreElement(*result, k, ElementValue(holds ? ifTrue : ifFalse, k));
    }
    ReplaceOperands(invocation.Pool(), result, condition);
    return Error::None;
}

// Not(h) and Bool(h) of an Hn number h
Error HnTruth(Invocation& invocation) {
    // Tests for exactly zero, without the 0.5 margin that Truth allows array elements.
    const bool isZero = LoadHnNumber(HnWords(*invocation.Given(0).block)).IsZero();
    return invocation.Return(invocation.command == Command::Not ? isZero : !isZero);
}

// Real(h) and R64(h): the double, without its R80
Error HnReal(Invocation& invocation) {
    return invocation.Return(FirstElement(invocation.Given(0)).re);
}

// abs(h)
Error HnAbs(Invocation& invocation) {
    invocation.result = invocation.Given(0);
    // A number that is not negative is returned as it is, so only a negative one is passed on to
    // be negated.
    if (!invocation.result.block->Data<HnStoredHeader>()->negative) return Error::None;
    return NegateArray(invocation.context, invocation.result);
}

// Truth and Extreme stand here for two commands each and tell them apart by invocation.command.
// Another command pointed at them would be taken for Not or for Min.
constexpr Builtin kArrayForms[] = {
    {Command::abs, Abs},
    {Command::atan2, Atan2},
    {Command::Bool, Truth},
    {Command::Complex, MakeComplex},
    {Command::ComplexRad, ComplexRad},
    {Command::Cond, Cond},
    {Command::GetLim, GetLim},
    {Command::Imag, Imag},
    {Command::Max, Extreme},
    {Command::Min, Extreme},
    {Command::Not, Truth},
    {Command::R64, Real},
    {Command::R64c, R64c},
    {Command::Real, Real},
};

// Hn numbers need handlers of their own because their blocks hold a header and digit words, not
// elements that MapElements could visit.
constexpr Builtin kHnHandlers[] = {
    {Command::abs, HnAbs},  {Command::Bool, HnTruth}, {Command::Not, HnTruth},
    {Command::R64, HnReal}, {Command::Real, HnReal},
};

}  // namespace

void RegisterElementFunctionBuiltins() {
    RegisterArrayBuiltins(kArrayForms);
    RegisterHnHandlers(kHnHandlers);
}

// Arithmetic on vectors of any element type, in place: scale, add, multiply, sum up, differ, ramp.
//
// Small vectors of 16-bit samples are summed, differenced and ramped in fixed point, with the
// wrap-around and the rounding that come with it.

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/operands/vector_assignment.h"
#include "interp/run/error_report.h"
#include "numeric/builtins.h"

namespace {

constexpr int kFractionBits = 16;

int32_t ToFixedPoint(double x) { return RoundToInt(std::ldexp(x, kFractionBits)); }

// Fixed-point sums and products wrap around in 32 bits.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool IsFixedPoint(const VectorBlock& vector) {
    constexpr int64_t kLimit = 65536;
    return vector.elemType == ElemType::Int16 && vector.BlockSize() < kLimit;
}

bool HoldsData(const VectorBlock* vector) { return vector && !vector->IsPlaceholder(); }

// Replaces elements first .. first + count - 1 by compute(element), in that order.
template <typename Compute>
void Update(VectorBlock& vector, int64_t first, int64_t count, Compute compute) {
    DispatchElemType(vector.elemType, [&]<typename T>() {
        for (T& element : vector.Elements<T>().subspan(first, count)) {
            element = ToElement<T>(compute(ElementToDouble(element)));
        }
    });
}

// The source operand. It is a copy if it is also the target, which may be about to change its size.
struct Source {
    explicit Source(Invocation& invocation) : block(invocation.Vector(1)) {
        if (block && block == invocation.Vector(0)) block = invocation.Pool().Copy(*block);
    }

    // Like Update, with compute(element, x) for the source elements from `from` on. They are
    // converted a stretch at a time, so that there is no loop for every pair of types.
    template <typename Compute>
    void Into(VectorBlock& target, int64_t first, int64_t from, int64_t count,
              Compute compute) const {
        std::array<double, 1024> stretch;
        for (int64_t done = 0; done < count; done += stretch.size()) {
            const int64_t length = std::min<int64_t>(count - done, stretch.size());
            DispatchElemType(block->elemType, [&]<typename T>() {
                std::ranges::transform(block->Elements<T>().subspan(from + done, length),
                                       stretch.begin(), ElementToDouble<T>);
            });
            const double* x = stretch.data();
            Update(target, first + done, length, [&](double old) { return compute(old, *x++); });
        }
    }

    const VectorBlock* block;
};

// Gives the target `count` elements. What is left of a placeholder's or another type's bytes would
// mean nothing, so they are zero then.
Error Resize(VectorBlock*& target, int64_t count, ElemType type) {
    const bool keeps = HoldsData(target) && target->elemType == type;
    const auto options = keeps ? VectOption::Keep | VectOption::ZeroGrowth : Flags<VectOption>();
    if (Failed(VectAlloc(target, count, type, options))) return Error::CannotCreateVector;
    FitShapeToCount(*target);
    return Error::None;
}

Error EnsureCount(VectorBlock*& target, int64_t count, ElemType type) {
    return HoldsData(target) && target->count == count ? Error::None : Resize(target, count, type);
}

Error EnsureElements(VectorBlock*& target, const VectorBlock& like) {
    if (HoldsData(target) && target->count > 0) return Error::None;
    return Resize(target, like.count, like.elemType);
}

// VectMulAddC target, source, factor, offset
Error VectMulAddC(Invocation& invocation, VectorBlock*& target, const Source& source) {
    const int64_t count = source.block->count;
    if (!HoldsData(target) || target->bytesUsed != source.block->bytesUsed) {
        RETURN_IF_FAILED(Resize(target, count, source.block->elemType));
    } else if (target->count < count) {
        RETURN_IF_FAILED(Resize(target, count, target->elemType));
    }
    const double factor = invocation.Number(2), offset = invocation.Number(3);
    source.Into(*target, 0, 0, count, [=](double, double x) { return x * factor + offset; });
    return Error::None;
}

// The shorter of the two vectors is used again for every whole block of the longer.
template <typename Compute>
Error CombineBlockwise(VectorBlock*& target, const Source& source, Compute compute) {
    RETURN_IF_FAILED(EnsureElements(target, *source.block));
    const int64_t length = std::min(target->count, source.block->count);
    const int64_t total = std::max(target->count, source.block->count);
    const bool repeatsSource = target->count == total;
    for (int64_t at = 0; length > 0 && at + length <= total; at += length) {
        source.Into(*target, repeatsSource ? at : 0, repeatsSource ? 0 : at, length, compute);
    }
    return Error::None;
}

Error AddVector(Invocation&, VectorBlock*& target, const Source& source) {
    return CombineBlockwise(target, source, std::plus());
}

// VectDivide target, divisors, factor
Error VectDivide(Invocation& invocation, VectorBlock*& target, const Source& source) {
    constexpr double kInPlaceOfZero = 1e-32;
    return CombineBlockwise(target, source, [factor = invocation.Number(2)](double old, double x) {
        return old / (x == 0 ? kInPlaceOfZero : x) * factor;
    });
}

// VectMultSh target, factors [, shift]
Error VectMultSh(Invocation& invocation, VectorBlock*& target, const Source& source) {
    RETURN_IF_FAILED(EnsureElements(target, *source.block));
    const double scale = std::ldexp(1, -std::max(invocation.Int(2), 0));
    source.Into(*target, 0, 0, std::min(target->count, source.block->count),
                [=](double old, double x) { return old * x * scale; });
    return Error::None;
}

void SumUpFixedPoint(std::span<const int16_t> samples, int16_t* sums, double factor,
                     double offset) {
    const int32_t fixedFactor = ToFixedPoint(factor) != 0 ? ToFixedPoint(factor) : ToFixedPoint(1);
    int32_t sum = 0;
    for (const int16_t sample : samples) {
        sum = WrappingAdd(sum, sample);
        const int32_t scaled = WrappingMultiply(sum, fixedFactor) >> kFractionBits;
        *sums++ = static_cast<int16_t>(WrappingAdd(scaled, RoundToInt(offset)));
    }
}

// VectInteg target, source [, factor, offset]
Error VectInteg(Invocation& invocation, VectorBlock*& target, const Source& source) {
    const double factor = invocation.Number(2) != 0 ? invocation.Number(2) : 1,
                 offset = invocation.Number(3);
    const int64_t count = source.block->count;
    const int64_t first = HoldsData(target) && target->count == count ? 0 : 1;
    RETURN_IF_FAILED(EnsureCount(target, first + count, source.block->elemType));

    if (target->elemType == ElemType::Int16 && IsFixedPoint(*source.block)) {
        int16_t* sums = target->Data<int16_t>();
        if (first == 1) *sums++ = static_cast<int16_t>(RoundToInt(offset));
        SumUpFixedPoint(source.block->Elements<int16_t>(), sums, factor, offset);
        return Error::None;
    }
    double sum = 0;
    Update(*target, 0, first, [=](double) { return offset; });
    source.Into(*target, first, 0, count,
                [&](double, double x) { return factor * (sum += x) + offset; });
    return Error::None;
}

// VectDiff target, source
Error VectDiff(Invocation&, VectorBlock*& target, const Source& source) {
    RETURN_IF_FAILED(EnsureCount(target, source.block->count - 1, source.block->elemType));
    const bool isFixedPoint = target->elemType == ElemType::Int16 && IsFixedPoint(*source.block);
    const double lowest = isFixedPoint ? -INT16_MAX : -HUGE_VAL;
    double previous = VectGetDouble(source.block, 0);
    source.Into(*target, 0, 1, target->count,
                [&](double, double x) { return std::max(x - std::exchange(previous, x), lowest); });
    return Error::None;
}

// VectMulAddC, VectDivide, VectMultSh, VectInteg and VectDiff, once their source is found
template <Error (*Operation)(Invocation&, VectorBlock*&, const Source&)>
Error WithSource(Invocation& invocation) {
    const Source source(invocation);
    if (!source.block) return Error::WrongParameterType;
    const Error error = Operation(invocation, invocation.Holder(0), source);
    return Failed(error) ? EndsStatementOnly(invocation.context, error) : Error::None;
}

// VectAdd target, vector or number
Error VectAdd(Invocation& invocation) {
    if (!invocation.IsNumber(1)) return WithSource<AddVector>(invocation);
    if (VectorBlock* target = invocation.Holder(0)) {
        Update(*target, 0, target->count,
               [x = invocation.Number(1)](double old) { return old + x; });
    }
    return Error::None;
}

// VectRamp target, start, step, count
Error VectRamp(Invocation& invocation) {
    VectorBlock*& target = invocation.Holder(0);
    const int64_t count = std::abs(int64_t{invocation.Int(3)});
    const bool fits =
        target && (invocation.Int(3) < 0 ? target->count >= count : target->count == count);
    if (Failed(Resize(target, fits ? target->count : count,
                      target ? target->elemType : ElemType::None))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    const double step = invocation.Number(2);
    if (IsFixedPoint(*target)) {
        int32_t x = ToFixedPoint(invocation.Number(1));
        Update(*target, 0, count, [&](double) {
            return std::exchange(x, WrappingAdd(x, ToFixedPoint(step))) >> kFractionBits;
        });
        return Error::None;
    }
    // Like the fixed-point ramp, those of the short integer types round down.
    constexpr double kAlmostHalf = 0.4999999;
    double x = invocation.Number(1) - (target->elemType <= ElemType::Int32 ? kAlmostHalf : 0);
    Update(*target, 0, count, [&](double) { return std::exchange(x, x + step); });
    return Error::None;
}

constexpr Builtin kSignalArithmeticBuiltins[] = {
    {Command::VectAdd, VectAdd},
    {Command::VectDiff, WithSource<VectDiff>},
    {Command::VectDivide, WithSource<VectDivide>},
    {Command::VectInteg, WithSource<VectInteg>},
    {Command::VectMulAddC, WithSource<VectMulAddC>},
    {Command::VectMultSh, WithSource<VectMultSh>},
    {Command::VectRamp, VectRamp},
};

}  // namespace

void RegisterSignalArithmeticBuiltins() { RegisterBuiltins(kSignalArithmeticBuiltins); }

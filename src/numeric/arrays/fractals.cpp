// Fractal, for one point or for a whole picture.

#include <cstring>

#include "algorithms/fractal/fractal.h"
#include "interp/hooks.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "numeric/builtins.h"
#include "platform/native/worker_pool.h"

namespace {

// Fractal(points [, parameter, power, limit, bailout, flags])
enum FractalParam { kPoints, kParameter, kPower, kLimit, kBailout, kFlags };

Complex AsNumber(const MCVal& value) {
    return (value.IsArray() ? FirstElement(value) : value).AsComplex();
}

FractalSettings SettingsOf(const Call& call) {
    const Complex parameter = AsNumber(call.Value(kParameter));
    return {.parameter = {.value = {parameter.re, parameter.im}},
            .power = AsNumber(call.Value(kPower)),
            .limit = call.Int(kLimit),
            .bailout = call.Number(kBailout),
            .flags = call.Options<FractalFlag>(kFlags)};
}

Error FractalOfPoint(Call& call) {
    return call.Return(Fractal(call.ComplexNumber(kPoints), SettingsOf(call)));
}

// What a picture is computed from. The parameter and the power may have a value for each point.
class Picture {
public:
    explicit Picture(const Call& call)
        : points_(call.Value(kPoints)), settings_(SettingsOf(call)) {}

    Error TakeArrays(Call& call) {
        const int64_t count = ElementCount(*points_.pData);
        for (const int k : {kParameter, kPower}) {
            if (!call.Value(k).IsArray() || call.Value(k).IsHn()) continue;
            MCVal array = call.Value(k);
            RETURN_IF_FAILED(NarrowToDoubles(call.Pool(), array));
            const stvector& block = *array.pData;
            if (k == kParameter && ElementCount(block) != count &&
                static_cast<size_t>(block.count) >= kLeastFractalOptions) {
                const size_t size = std::min<size_t>(block.bytesUsed, sizeof settings_.parameter);
                std::memcpy(static_cast<void*>(&settings_.parameter), block.Data(), size);
            } else if (ElementCount(block) < count) {
                return Error::SizesDontFit;
            } else {
                (k == kParameter ? parameters_ : powers_) = array;
            }
        }
        return Error::None;
    }

    bool MayBeShared() const {
        return settings_.flags.Has(FractalFlag::Parallel) && !parameters_.IsArray() &&
               !powers_.IsArray();
    }

    double ValueAt(size_t k) const {
        FractalSettings settings = settings_;
        if (parameters_.IsArray()) {
            const Complex parameter = ElementValue(parameters_, k).AsComplex();
            settings.parameter.value = {parameter.re, parameter.im};
        }
        if (powers_.IsArray()) settings.power = ElementValue(powers_, k).AsComplex();
        return Fractal(ElementValue(points_, k).AsComplex(), settings);
    }

private:
    const MCVal points_;
    MCVal parameters_;
    MCVal powers_;
    FractalSettings settings_;
};

Error FractalOfPoints(Call& call) {
    Picture picture(call);
    RETURN_IF_FAILED(picture.TakeArrays(call));
    MCVal& points = call.result = call.Value(kPoints);
    stvector* result = TakeResultBlock(call.Pool(), ResultType<double>(points), points);
    if (!result) return Error::CannotCreateVector;

    const std::span<double> values = result->Elements<double>();
    if (picture.MayBeShared()) {
        ShareAmongWorkers(values.size(), [&](size_t first, size_t end) {
            for (size_t k = first; k < end; ++k) values[k] = picture.ValueAt(k);
        });
    } else {
        const bool wasRunning = IsMacroRunning();
        for (size_t k = 0; k < values.size(); ++k) {
            if (wasRunning && !IsMacroRunning()) return Error::Stopped;
            values[k] = picture.ValueAt(k);
        }
    }
    ReplaceOperands(call.Pool(), result, points);
    return Error::None;
}

constexpr Builtin kFractalBuiltins[] = {{Command::Fractal, FractalOfPoint}};
constexpr Builtin kArrayForms[] = {{Command::Fractal, FractalOfPoints}};

}  // namespace

void RegisterFractalBuiltins() {
    RegisterBuiltins(kFractalBuiltins);
    RegisterArrayBuiltins(kArrayForms);
    g_Lifecycle.runEnded.Add(StopAllWorkers);
}

// Fractal, for one point or for a whole picture.

#include <atomic>
#include <cstring>

#include "algorithms/fractal/fractal.h"
#include "interp/hooks.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "interp/run/pump.h"
#include "numeric/builtins.h"
#include "platform/native/worker_pool.h"

namespace {

// Fractal(points [, parameter, power, limit, bailout, flags])
enum FractalParam { kPoints, kParameter, kPower, kLimit, kBailout, kFlags };

// For an array this is only its first element. Picture replaces it later where each point has its
// own value.
Complex AsNumber(const Value& value) {
    return (value.IsArray() ? FirstElement(value) : value).AsComplex();
}

// Assumes the parameter order of FractalParam, which the forms for a point and for a picture
// share.
FractalSettings SettingsOf(const Invocation& invocation) {
    const Complex parameter = AsNumber(invocation.Given(kParameter));
    return {.parameter = {.value = {parameter.re, parameter.im}},
            .power = AsNumber(invocation.Given(kPower)),
            .limit = invocation.Int(kLimit),
            .bailout = invocation.Number(kBailout),
            .flags = invocation.Options<FractalFlag>(kFlags)};
}

// Fractal(z, c, p [, iterations, bailout, flags]) of numbers
Error FractalOfPoint(Invocation& invocation) {
    const StopCheck stopCheck;
    const auto value =
        Fractal(invocation.ComplexNumber(kPoints), SettingsOf(invocation), stopCheck.NowAndThen());
    // An empty value means that the calculation was broken off, not that the point has no result.
    return value ? invocation.Return(*value) : Error::Stopped;
}

// What a picture is computed from. The parameter and the power may have a value for each point.
class Picture {
public:
    explicit Picture(const Invocation& invocation)
        : points_(invocation.Given(kPoints)), settings_(SettingsOf(invocation)) {}

    // Sorts out which of the two parameters are arrays. It needs points_ to be an array and has to
    // run before ValueAt, which otherwise sees only the first element of each.
    Error TakeArrays(Invocation& invocation) {
        const int64_t count = ElementCount(*points_.block);
        for (const int k : {kParameter, kPower}) {
            // Plain numbers and Hn numbers are already in settings_, put there by the constructor.
            if (!invocation.Given(k).IsArray() || invocation.Given(k).IsHn()) continue;
            Value array = invocation.Given(k);
            RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), array));
            const VectorBlock& block = *array.block;
            // An array whose length differs from the number of points and that has at least
            // kLeastFractalOptions numbers is a list of options, not of values. With as many
            // elements as points it is always read as one value for each point.
            if (k == kParameter && ElementCount(block) != count &&
                static_cast<size_t>(block.count) >= kLeastFractalOptions) {
                // The smaller size keeps the copy within both the array and the structure. Options
                // that a shorter array doesn't reach keep the values they had.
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

    // Only a picture with one parameter and one power for all its points is shared out, and only
    // if the flag asks for it.
    bool MayBeShared() const {
        return settings_.flags.Has(FractalFlag::Parallel) && !parameters_.IsArray() &&
               !powers_.IsArray();
    }

    // May run on several threads at once: it changes nothing but its own copy of the settings, so
    // calls for different points don't disturb each other.
    std::optional<double> ValueAt(size_t k, const KeepGoing& keepGoing) const {
        FractalSettings settings = settings_;
        if (parameters_.IsArray()) {
            const Complex parameter = ElementValue(parameters_, k).AsComplex();
            settings.parameter.value = {parameter.re, parameter.im};
        }
        if (powers_.IsArray()) settings.power = ElementValue(powers_, k).AsComplex();
        return Fractal(ElementValue(points_, k).AsComplex(), settings, keepGoing);
    }

private:
    const Value points_;
    Value parameters_;
    Value powers_;
    FractalSettings settings_;
};

// Fractal of arrays, element by element
Error FractalOfPoints(Invocation& invocation) {
    Picture picture(invocation);
    RETURN_IF_FAILED(picture.TakeArrays(invocation));
    // points refers to the result, which ReplaceOperands fills at the end. The picture has its own
    // copy of the value and keeps reading from that.
    Value& points = invocation.result = invocation.Given(kPoints);
    VectorBlock* result = TakeResultBlock(invocation.Pool(), ResultType<double>(points), points);
    if (!result) return Error::CannotCreateVector;

    // Only the thread that called may pump; the workers learn of a stop from it.
    const KeepGoing callerGoesOn = StopCheck().NowAndThen();
    const DWORD caller = GetCurrentThreadId();
    // Shared by all threads, hence atomic. It only ever goes from false to true, so a late reader
    // at worst computes a little longer.
    std::atomic<bool> stopped = false;
    const KeepGoing keepGoing = [&] {
        // The thread is compared first, so that a worker never gets as far as calling
        // callerGoesOn.
        if (GetCurrentThreadId() == caller && !callerGoesOn()) stopped = true;
        return !stopped;
    };
    const std::span<double> values = result->Elements<double>();
    // Fills the elements from first up to but not including end. Each call writes only its own
    // part of values, so no lock is needed.
    const auto fill = [&](size_t first, size_t end) {
        for (size_t k = first; k < end && keepGoing(); ++k) {
            // No value comes back after a stop. The element then stays unset, which does no harm
            // because the whole result is dropped below.
            if (const auto value = picture.ValueAt(k, keepGoing)) values[k] = *value;
        }
    };
    // fill refers to local variables of this function, so the sharing call has to last until the
    // last worker has finished with them.
    if (picture.MayBeShared()) {
        ShareAmongWorkers(values.size(), fill);
    } else {
        fill(0, values.size());
    }
    // Has to come before ReplaceOperands, so that a half-filled picture never becomes the result.
    if (stopped) return Error::Stopped;
    ReplaceOperands(invocation.Pool(), result, points);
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

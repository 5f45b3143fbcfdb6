/*
 * Computes the value of one point of a fractal image by iterating a map until the orbit leaves, or
 * in inward mode enters, the bailout radius. Fractal fills in defaults, PlacePoint turns the point
 * into four rotated components, and FollowOrbit picks the map for the mode and decides which of
 * point and parameter is the constant and which the start. The maps run inside Iterate, which
 * returns an Orbit whose count of 0 means that the orbit never ended. Fractal then inverts the
 * count or replaces that 0 by an inner value.
 */
#include "algorithms/fractal/fractal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "algorithms/fractal/maps.h"

namespace {

constexpr int32_t kDefaultLimit = 100;
constexpr double kDefaultBailout = 2;
constexpr Complex kSquare{2, 0};
constexpr int kHighestWholePower = 80;
constexpr double kLargestValue = 1e8;
constexpr double kBaseMinRadius = 0.5;
constexpr int kCoordinateShift = 30;

using Components = std::array<double, 4>;

struct Limits {
    int32_t steps;
    double bailout;
    // A reference, so a Limits must not outlive the call to Fractal that made it.
    const KeepGoing& keepGoing;

    double Squared() const { return bailout * bailout; }
    // A negative bailout asks for orbits that fall towards the origin. Its square loses the sign,
    // so the radius is the magnitude.
    bool IsInward() const { return bailout < 0; }

    bool GivesUpAt(int64_t step) const {
        constexpr int64_t kStepsPerQuestion = 4096;
        // Asks once in 4096 steps, to keep the callback out of the inner loop. An empty callback
        // is not called, and the orbit then runs to its limit.
        return step % kStepsPerQuestion == 0 && keepGoing && !keepGoing();
    }
};

struct Orbit {
    double count = 0;
    Point4 last;
    bool stopped = false;
};

double SquaredLength(Complex z) { return ComplexNorm(z); }
Point4 AsPoint(Complex z) { return {z.re, z.im}; }
Point4 AsPoint(Point4 v) { return v; }
Point4 AsPoint(const Components& c) { return {c[0], c[1], c[2], c[3]}; }
Complex InPlane(Point4 v) { return {v.x, v.y}; }

double SmoothCount(double step, double reached, double before, Limits limits) {
    // The negated comparison also catches NaN. As squared lengths are not negative, before is
    // below 0 only in the first step of an inward orbit, where Iterate seeds it with the bailout.
    if (!(reached > before) || before < 0) return step;
    const double log = std::log(reached);
    // With bailout 2, a jump of the squared length from 1 to 16 in step 5 gives 5 + 1 - ln 4 / ln
    // 16 = 5.5. The fraction joins the bands of whole counts smoothly.
    return step + (1 - (log - std::log(limits.Squared())) / (log - std::log(before)));
}

// Steps until ends(|z|^2, bailout^2).
template <typename Value, typename Step, typename Ends = std::greater<>>
Orbit Iterate(Value z, Limits limits, Step step, Ends ends = {}) {
    double before = limits.bailout;
    // The counter is wider than the limit, so it can pass the highest int32_t and end the loop.
    for (int64_t count = 1; count <= limits.steps; ++count) {
        if (limits.GivesUpAt(count)) return {.stopped = true};
        z = step(z);
        const double reached = SquaredLength(z);
        if (ends(reached, limits.Squared())) {
            // An overflow keeps the whole step count, because the logarithm of an infinite length
            // has no usable fraction.
            const bool overflows = limits.IsInward() && !std::isfinite(reached);
            return {overflows ? count : SmoothCount(count, reached, before, limits), AsPoint(z)};
        }
        before = reached;
    }
    return {0, AsPoint(z)};
}

// The power as a whole number from 2 to 80, or 0.
int WholePower(Complex power) {
    // A 0 tells FractalPlane to take the complex power. FractalIntPower returns an empty orbit for
    // it, which counts as inside.
    const bool fits = power.im == 0 && power.re >= 2 && power.re <= kHighestWholePower;
    return fits && power.re == std::floor(power.re) ? static_cast<int>(power.re) : 0;
}

// The order of the factors matters, as most hypercomplex products are not associative.
template <typename Value, typename Multiply>
Orbit FractalIntPower(Value c, Value start, int power, Limits limits, Multiply multiply) {
    if (power == 0) return {};
    return Iterate(start, limits, [&](Value z) {
        Value result = z;
        int reached = 1;
        // Squares as long as the power allows, then multiplies by z: for 7 the exponent goes 1, 2,
        // 4 and then 5, 6, 7.
        for (; 2 * reached <= power; reached *= 2) result = multiply(result, result);
        for (; reached < power; ++reached) result = multiply(result, z);
        return result + c;
    });
}

Orbit FractalQuadratic(Complex c, Complex start, Limits limits) {
    const auto step = [c](Complex z) { return z * z + c; };
    if (!limits.IsInward()) return Iterate(start, limits, step);

    Orbit orbit = Iterate(start, limits, step, [](double reached, double squared) {
        // Points that overflow have to end the orbit too, since a length of infinity or NaN would
        // never fall below the radius.
        return reached < squared || !std::isfinite(reached);
    });
    // The parity of the limit chooses whether the points that fly away are shown.
    if (!std::isfinite(SquaredLength(orbit.last)) && limits.steps % 2 == 0) orbit.count = 0;
    return orbit;
}

Orbit FractalComplexPower(Complex c, Complex start, Complex power, Limits limits) {
    const auto outward = [&](Complex z) { return ComplexPow(z, power) + c; };
    // The inward map subtracts c before taking the power, where the outward one adds it
    // afterwards.
    const auto inward = [&](Complex z) { return ComplexPow(z - c, power); };
    return limits.IsInward() ? Iterate(start, limits, inward, std::less<>())
                             : Iterate(start, limits, outward);
}

Orbit FractalWholePower(Complex c, Complex start, Complex power, Limits limits) {
    if (power == kSquare) return FractalQuadratic(c, start, limits);
    // This path tests for leaving the radius even with a negative bailout: with -2 and power 3 an
    // orbit ends above a squared length of 4.
    return FractalIntPower(c, start, WholePower(power), limits, std::multiplies<>());
}

Orbit FractalPlane(Complex c, Complex start, Complex power, Limits limits) {
    return WholePower(power) != 0 ? FractalWholePower(c, start, power, limits)
                                  : FractalComplexPower(c, start, power, limits);
}

Orbit FractalTriplex(FractalMode mode, Point4 c, Point4 start, Complex power, double minRadius,
                     Limits limits) {
    const auto iterate = [&](auto map) {
        return Iterate(start, limits, [&](Point4 z) { return map(z) + c; });
    };
    const auto twoSquares = [](Point4 z) { return TriplexSquare(TriplexSquare(z)); };
    if (mode == FractalMode::CyclicSquare) return iterate(CyclicSquare);
    if (mode == FractalMode::BoxFold) {
        return iterate([&](Point4 z) { return BoxFold(z, power.re, power.im + 1, minRadius); });
    }
    if (mode == FractalMode::Triplex) {
        if (power.re == 2) return iterate(TriplexSquare);
        if (power.re == 8) return iterate(TriplexEighthPower);
    } else {
        // Repeated squaring covers the exponents 4 and 8, as 2 * 2 and 2 * 2 * 2. Any other
        // exponent, 2 included, goes to TriplexPower.
        if (power.re == 4) return iterate(twoSquares);
        if (power.re == 8) return iterate([&](Point4 z) { return TriplexSquare(twoSquares(z)); });
    }
    return iterate([&](Point4 z) { return TriplexPower(z, power.re); });
}

Components PlacePoint(Complex point, const FractalParameter& parameter) {
    constexpr std::pair<int, int> kPlanes[] = {{0, 1}, {1, 2}, {1, 3}, {0, 1}};
    Components v = {point.re, point.im, parameter.centre[2], parameter.centre[3]};
    // Without rotation the image plane lies at the third and fourth components of the centre, and
    // its first two components have no effect.
    if (parameter.angles == Components{}) return v;

    std::ranges::transform(v, parameter.centre, v.begin(), std::minus<>());
    // Turns about the centre from the last angle to the first. The order matters, as turns in
    // different planes do not commute. An angle of pi / 2 in the first plane takes the offset (1,
    // 0) to (0, -1).
    for (size_t k = std::size(kPlanes); k-- > 0;) {
        if (parameter.angles[k] == 0) continue;
        const double cos = std::cos(parameter.angles[k]), sin = std::sin(parameter.angles[k]);
        const double a = v[kPlanes[k].first], b = v[kPlanes[k].second];
        v[kPlanes[k].first] = a * cos + b * sin;
        v[kPlanes[k].second] = b * cos - a * sin;
    }
    std::ranges::transform(v, parameter.centre, v.begin(), std::plus<>());
    return v;
}

Orbit FollowOrbit(const Components& point, const FractalSettings& settings, Limits limits) {
    // The mode and the flags share one word of the settings.
    const auto mode = static_cast<FractalMode>(settings.flags.Bits());
    const Complex power = settings.power == Complex{} ? kSquare : settings.power;
    const bool swaps = settings.flags.Has(FractalFlag::Swap);
    const Point4 parameter = AsPoint(settings.parameter.value);
    // By default the point is the constant and the parameter the start; Swap exchanges them.
    Point4 c = swaps ? parameter : AsPoint(point);
    Point4 start = swaps ? AsPoint(point) : parameter;

    switch (mode) {
        case FractalMode::Mandelbrot:
            return FractalPlane(InPlane(c), InPlane(start), power, limits);
        // Passing the two in reverse order makes the parameter the constant, so Julia equals
        // Mandelbrot with Swap.
        case FractalMode::Julia: return FractalPlane(InPlane(start), InPlane(c), power, limits);
        case FractalMode::ExponentPlane:
            // Here the point is the exponent, while the power setting and the parameter serve as
            // constant and start.
            return FractalComplexPower(swaps ? InPlane(parameter) : power,
                                       swaps ? power : InPlane(parameter), {point[0], point[1]},
                                       limits);
        case FractalMode::ComplexSlice:
            return FractalWholePower(InPlane(c), InPlane(start), power, limits);
        case FractalMode::Quaternion:
            return FractalIntPower(c, start, WholePower(power), limits, QuaternionMul);
        // Nothing is iterated: the bits from 30 up choose a component of the placed point, which
        // is returned in place of a count and treated like one by Fractal.
        case FractalMode::Coordinate: return {point[settings.flags.Bits() >> kCoordinateShift]};
        case FractalMode::Triplex:
        case FractalMode::BoxFold:
        case FractalMode::CyclicSquare:
        case FractalMode::TriplexSquares:
            // In these modes the fourth component of the parameter is no coordinate but an offset
            // to the minimum radius of BoxFold. It is read from the unchanged parameter, so
            // clearing w here does not lose it.
            c.w = start.w = 0;
            return FractalTriplex(mode, c, start, power, parameter.w + kBaseMinRadius, limits);
        default: break;
    }
    // Without this test the subtraction below would wrap around for an unknown lower mode and give
    // a huge variant.
    if (mode < FractalMode::FirstHypercomplex) return {};
    const size_t variant = size_t(mode) - size_t(FractalMode::FirstHypercomplex);
    c.w = start.w = 0;
    return FractalIntPower(c, start, WholePower(power), limits, [variant](Point4 a, Point4 b) {
        return HypercomplexMul(a, b, variant);
    });
}

// A value for a point that stayed inside, from where its orbit ended.
double InnerValue(Point4 last, Flags<FractalFlag> flags, Limits limits) {
    double value = 1;
    if (flags.Has(FractalFlag::InnerRealPart)) {
        // Both flags together choose the second component instead of the first. Either is mapped
        // from the range -bailout to bailout onto 0 to 1: with bailout 2, a part of 1 gives 0.75.
        const double part = flags.Has(FractalFlag::InnerMagnitude) ? last.y : last.x;
        value = (part + limits.bailout) / (2 * limits.bailout);
    } else if (flags.Has(FractalFlag::InnerMagnitude)) {
        if (!flags.Has(FractalFlag::FourComponents)) last.z = last.w = 0;
        value = std::sqrt(SquaredLength(last)) / limits.bailout;
    }
    if (flags.Has(FractalFlag::InnerAngle)) {
        // The angle scales what the other flags gave, or 1 without them, by a factor from 0 to 1.
        value *= std::atan2(last.y, last.x) / (2 * std::numbers::pi) + 0.5;
    }
    // Keeps 1 fixed and stretches the distance from it. With 100 steps the factor is 25 + 2 = 27,
    // so 0.5 becomes -12.5.
    return flags.Has(FractalFlag::RescaleInner) ? (limits.steps / 4 + 2) * (value - 1) + 1 : value;
}

}  // namespace

double Fractal(Complex point, const FractalSettings& settings) {
    // The result can be dereferenced, because an orbit without a callback is never stopped.
    return *Fractal(point, settings, nullptr);
}

std::optional<double> Fractal(Complex point, const FractalSettings& settings,
                              const KeepGoing& keepGoing) {
    constexpr auto kInnerColours =
        FractalFlag::InnerMagnitude | FractalFlag::InnerRealPart | FractalFlag::InnerAngle;
    // A limit below 1 and a bailout of exactly 0 stand for the defaults. A negative bailout is
    // kept, as it selects the inward mode.
    const Limits limits{settings.limit < 1 ? kDefaultLimit : settings.limit,
                        settings.bailout == 0 ? kDefaultBailout : settings.bailout, keepGoing};

    auto [value, last, stopped] =
        FollowOrbit(PlacePoint(point, settings.parameter), settings, limits);
    if (stopped) return std::nullopt;
    // With 100 steps, a count of 1 becomes 101 and 100 becomes 2. A 0 is left alone, so that
    // points inside still reach the inner colouring below.
    if (value != 0 && settings.flags.Has(FractalFlag::Invert)) value = limits.steps - value + 2;
    if (value == 0 && settings.flags.Any(kInnerColours)) {
        value = InnerValue(last, settings.flags, limits);
    }
    return value > kLargestValue ? 0 : value;
}

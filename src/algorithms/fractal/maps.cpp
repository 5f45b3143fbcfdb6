/*
 * Computes single steps of three- and four-dimensional iterations: products, powers and a fold.
 * Each function works on its arguments alone and returns a new point, so a caller can chain the
 * steps in any order. The hypercomplex product takes its rule from a table, while the triplex
 * powers turn a point by multiplying its longitude and latitude.
 */
#include "algorithms/fractal/maps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// These index the sums in HypercomplexMul. Nowhere must stay last, since it sizes that array, and
// its slot is never read, which drops the product.
enum Share { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ, Nowhere };

struct UnitProducts {
    Share yz, zz, yy;
};

// The last entry serves all higher variants too.
constexpr UnitProducts kVariants[] = {
    {MinusX, MinusY, MinusZ},  {MinusX, PlusY, MinusZ},    {PlusX, PlusY, PlusZ},
    {MinusX, MinusX, MinusX},  {PlusX, PlusX, PlusX},      {Nowhere, PlusY, PlusZ},
    {PlusX, Nowhere, Nowhere}, {MinusX, Nowhere, Nowhere}, {MinusX, PlusY, PlusZ},
    {PlusX, MinusY, MinusZ},   {MinusX, PlusX, Nowhere},   {MinusX, MinusY, PlusX}};

// Reflects once at the nearer wall: 1.5 becomes 0.5, but 4 becomes -2 and stays outside.
double FoldIntoBox(double x) { return x > 1 ? 2 - x : x < -1 ? -2 - x : x; }

}  // namespace

// The order of the factors matters: y times z adds to w, z times y subtracts from it.
Point4 QuaternionMul(Point4 a, Point4 b) {
    return {a.x * b.x - a.y * b.y - a.z * b.z - a.w * b.w,
            a.x * b.y + a.y * b.x + a.z * b.w - a.w * b.z,
            a.x * b.z - a.y * b.w + a.z * b.x + a.w * b.y,
            a.x * b.w + a.y * b.z - a.z * b.y + a.w * b.x};
}

Point4 HypercomplexMul(Point4 a, Point4 b, size_t variant) {
    const UnitProducts& units = kVariants[std::min(variant, std::size(kVariants) - 1)];
    std::array<double, Nowhere + 1> sums{};
    sums[PlusX] += a.x * b.x;
    sums[PlusY] += a.x * b.y + a.y * b.x;
    sums[PlusZ] += a.x * b.z + a.z * b.x;
    // With variant 0 and a equal to b, these three lines give the result of CyclicSquare.
    sums[units.yz] += a.y * b.z + a.z * b.y;
    sums[units.yy] += a.y * b.y;
    sums[units.zz] += a.z * b.z;
    return {sums[PlusX] - sums[MinusX], sums[PlusY] - sums[MinusY], sums[PlusZ] - sums[MinusZ]};
}

Point4 TriplexPower(Point4 v, double power) {
    const double length = std::sqrt(SquaredLength(v));
    // At length 0 the latitude would come from 0 / 0.
    if (length == 0) return {};
    const double longitude = power * std::atan2(v.y, v.x);
    const double latitude = power * std::asin(v.z / length);
    const double radius = std::pow(length, power);
    const double flat = radius * std::cos(latitude);
    return {flat * std::cos(longitude), flat * std::sin(longitude), -radius * std::sin(latitude)};
}

Point4 TriplexSquare(Point4 v) {
    const double flat = v.x * v.x + v.y * v.y;
    if (flat == 0) return {};
    const double k = 1 - v.z * v.z / flat;
    return {(v.x * v.x - v.y * v.y) * k, 2 * v.x * v.y * k, -2 * v.z * std::sqrt(flat)};
}

// The polynomials are those of cos 8a and sin 8a: in tan^2 a for the longitude, in sin^2 a for the
// latitude.
Point4 TriplexEighthPower(Point4 v) {
    if (v.x == 0 && v.y == 0) return {};
    const auto fourth = [](double x) { return (x * x) * (x * x); };
    const double radius = fourth(SquaredLength(v));
    const double s = v.z * v.z / SquaredLength(v);
    const double flat = ((((128 * s - 256) * s + 160) * s - 32) * s + 1) * radius;
    const double height = std::sqrt((1 - s) * s) * (((192 - 128 * s) * s - 80) * s + 8) * radius;
    // The root has lost the sign of v.z. It returns here negated, as in TriplexPower.
    const double z = v.z > 0 ? -height : height;

    const double t = v.y * v.y / (v.x * v.x);
    const double divisor = fourth(t + 1);
    if (!std::isfinite(divisor)) return {flat, 0, z};  // Eight right angles are two whole turns.
    return {((((t - 28) * t + 70) * t - 28) * t + 1) / divisor * flat,
            8 * v.y * (((7 - t) * t - 7) * t + 1) / (v.x * divisor) * flat, z};
}

Point4 CyclicSquare(Point4 v) {
    return {v.x * v.x - 2 * v.y * v.z, 2 * v.x * v.y - v.z * v.z, 2 * v.x * v.z - v.y * v.y};
}

Point4 BoxFold(Point4 v, double scale, double foldFactor, double minRadius) {
    v = Point4{FoldIntoBox(v.x), FoldIntoBox(v.y), FoldIntoBox(v.z)} * foldFactor;
    const double squared = SquaredLength(v);
    // The factor is capped inside minRadius and meets the inversion at its edge: with 0.5, both
    // give 4 there.
    if (minRadius * minRadius > squared) {
        v = v * (1 / (minRadius * minRadius));
    } else if (squared < 1) {
        v = v * (1 / squared);
    }
    return v * scale;
}

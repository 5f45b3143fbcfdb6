// The products and maps in three and four dimensions that fractals are iterated with.
#pragma once

#include <cstddef>

// Maps of three dimensions leave w at 0.
struct Point4 {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;
};

constexpr Point4 operator+(Point4 a, Point4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Point4 operator*(Point4 a, double f) { return {a.x * f, a.y * f, a.z * f, a.w * f}; }
constexpr double SquaredLength(Point4 a) { return a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w; }

Point4 QuaternionMul(Point4 a, Point4 b);

// The variants differ in which axis, with which sign, the products of the two imaginary units have.
Point4 HypercomplexMul(Point4 a, Point4 b, size_t variant);

// Powers in spherical coordinates: both angles are multiplied. The two closed forms need no
// trigonometry.
Point4 TriplexPower(Point4 v, double power);
Point4 TriplexSquare(Point4 v);
Point4 TriplexEighthPower(Point4 v);

Point4 CyclicSquare(Point4 v);
Point4 BoxFold(Point4 v, double scale, double foldFactor, double minRadius);

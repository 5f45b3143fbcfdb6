// Escape-time fractals: how many steps of a map it takes a point to leave a circle.
//
// The count is smoothed between whole steps, and 0 stands for a point that stays inside. Pictures
// depend on every detail of the arithmetic, also where it looks arbitrary. Nothing here keeps
// state, so several threads can work on one picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "algorithms/functions/complex.h"
#include "algorithms/keep_going.h"
#include "base/flags.h"

// The low byte of the flags. Modes without a name give 0.
enum class FractalMode : uint8_t {
    Mandelbrot = 0,
    Julia = 1,
    ExponentPlane = 2,
    Quaternion = 3,
    Triplex = 4,
    BoxFold = 5,
    CyclicSquare = 98,
    ComplexSlice = 99,
    TriplexSquares = 100,
    FirstHypercomplex = 101,
    Coordinate = 255,  // A component of the rotated point, chosen by the top two bits of the flags.
};

enum class FractalFlag : uint32_t {
    InnerMagnitude = 0x100,  // Together with InnerRealPart: the imaginary part.
    RescaleInner = 0x200,
    Invert = 0x400,
    Swap = 0x800,  // The point is the start value and the parameter the constant.
    Parallel = 0x1000,
    FourComponents = 0x2000,
    InnerAngle = 0x100000,
    InnerRealPart = 0x200000,
};
DECLARE_FLAGS(FractalFlag);

// A first parameter of at least this many doubles is a FractalParameter, not a list of values.
constexpr size_t kLeastFractalOptions = 8;

// Laid out as macros write it. A plain complex parameter fills the first two doubles.
struct FractalParameter {
    std::array<double, 4> value{};
    std::array<double, 4> centre{};  // Of the rotation; its second half completes the point.
    std::array<double, 4> angles{};
};

struct FractalSettings {
    FractalParameter parameter;
    Complex power;       // 0 means 2.
    int32_t limit = 0;   // Of the steps; below 1 means 100.
    double bailout = 0;  // The radius of the circle; 0 means 2. Negative: wait for the way in.
    Flags<FractalFlag> flags;
};

double Fractal(Complex point, const FractalSettings& settings);

// The same, asking `keepGoing` every few thousand steps. Nothing if it gives up.
std::optional<double> Fractal(Complex point, const FractalSettings& settings,
                              const KeepGoing& keepGoing);

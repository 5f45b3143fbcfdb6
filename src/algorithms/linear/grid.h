// Between coordinates and the cells of a grid: interpolation, element indices and histograms.
//
// All coordinates count from 0, with x along a row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "algorithms/linear/matrix_view.h"
#include "base/error.h"
#include "base/flags.h"

enum class Interpolation { Bilinear, CatmullRom };

// The method that a macro names by a number or by the first character of a text.
Interpolation InterpolationOf(uint8_t code);

// The grid's values at the points (x[k], y[k]); `values` may be x or y. Points outside the grid or
// on its last row or column give 0. Near the border the spline gives way to the bilinear value.
// A grid of one row does not look at y.
void Interp2Grid(ConstRealMatrix grid, std::span<const double> x, std::span<const double> y,
                 std::span<double> values, Interpolation method);

struct GridAxis {
    std::span<const double> coordinates;
    int64_t size;  // On the last axis, 0 means unbounded.
};

// The element indices of all combinations of coordinates, the first of at least two axes running
// fastest. Coordinates are rounded, and left out when they are not inside their axis.
// Fails with BadParameters, or with CannotCreateVector when 32 bits cannot hold the result.
Error GridIndices(std::span<const GridAxis> axes, std::vector<int32_t>& indices);

// Bin k counts the values from edge k up to, but without, edge k + 1; the last edge has a bin for
// the values that equal it.
enum class HistOption : uint32_t {
    Between = 0x10,  // Alone: no bin for the last edge. With Above: one more, for all below.
    Above = 0x20,    // The last bin also counts all values above the last edge.
};
DECLARE_FLAGS(HistOption);

std::optional<size_t> HistBinCount(size_t edges, Flags<HistOption> options);

// The edges are in ascending order, and there are HistBinCount bins. NaNs are not counted.
void HistCounts(std::span<const double> values, std::span<const double> edges,
                Flags<HistOption> options, std::span<double> bins);

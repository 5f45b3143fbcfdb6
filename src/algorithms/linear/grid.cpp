/*
 * Holds three groups of functions that share no state. Interp2Grid picks a sampler once and calls
 * it for each point; the spline sampler hands points near the border to the bilinear one.
 * GridIndices turns the axes into element offsets and then adds them up axis by axis. HistBinCount
 * gives the number of bins that HistCounts expects for the same options.
 */
#include "algorithms/linear/grid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/ascii.h"

namespace {

constexpr uint8_t kCatmullRomCode = 3;

// Whether the position, cut to a whole number, has `before` grid lines before it and `after`
// behind.
bool HasNeighbours(double position, size_t size, int before, int after) {
    // Compared as doubles, so that NaN and numbers too large for an index fail here, before a
    // caller casts them.
    const double whole = std::trunc(position);
    return whole >= before && whole + after < static_cast<double>(size);
}

double InterpBilinear(ConstRealMatrix grid, double x, double y) {
    if (grid.rows == 0 || !HasNeighbours(x, grid.cols, 0, 1)) return 0;
    const auto col = static_cast<ptrdiff_t>(x);
    const auto along = [&](size_t row) {
        return grid(row, col) + (grid(row, col + 1) - grid(row, col)) * (x - col);
    };
    if (grid.rows == 1) return along(0);

    if (!HasNeighbours(y, grid.rows, 0, 1)) return 0;
    const auto row = static_cast<ptrdiff_t>(y);
    const double top = along(row);
    return top + (along(row + 1) - top) * (y - row);
}

double CatmullRom(double t, double p0, double p1, double p2, double p3) {
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * (t * t) +
                  (3 * p1 - p0 - 3 * p2 + p3) * (t * t * t));
}

double InterpCatmullRom(ConstRealMatrix grid, double x, double y) {
    // With 5 columns the spline serves x from 1 up to, but without, 3; from there the bilinear
    // value takes over up to 4.
    if (!HasNeighbours(x, grid.cols, 1, 2) ||
        (grid.rows != 1 && !HasNeighbours(y, grid.rows, 1, 2))) {
        return InterpBilinear(grid, x, y);
    }
    const auto col = static_cast<ptrdiff_t>(x);
    const auto along = [&](size_t row) {
        const double* p = &grid(row, col - 1);
        return CatmullRom(x - col, p[0], p[1], p[2], p[3]);
    };
    if (grid.rows == 1) return along(0);
    const auto row = static_cast<ptrdiff_t>(y);
    return CatmullRom(y - row, along(row - 1), along(row), along(row + 1), along(row + 2));
}

// Doubles, because the products of the sizes can go far beyond 64 bits.
std::vector<double> Offsets(const GridAxis& axis, double stride, bool isFirst, bool isLast) {
    const double size = isLast && axis.size == 0 ? INFINITY : axis.size;
    std::vector<double> offsets;
    for (const double coordinate : axis.coordinates) {
        const double cell = std::floor(coordinate + 0.5);
        // On the first axis -0.5 is left out, while on the others it rounds up to cell 0. NaN
        // fails the comparison with the size.
        const bool tooLow = isFirst ? coordinate <= -0.5 : cell < 0;
        if (!tooLow && cell < size) offsets.push_back(cell * stride);
    }
    return offsets;
}

}  // namespace

Interpolation InterpolationOf(uint8_t code) {
    return code == kCatmullRomCode || ToLower(static_cast<char>(code)) == 'c'
               ? Interpolation::CatmullRom
               : Interpolation::Bilinear;
}

void Interp2Grid(ConstRealMatrix grid, std::span<const double> x, std::span<const double> y,
                 std::span<double> values, Interpolation method) {
    const auto sample = method == Interpolation::CatmullRom ? InterpCatmullRom : InterpBilinear;
    // x[k] and y[k] are read before values[k] is written, which is what lets them share memory.
    for (size_t k = 0; k < values.size(); ++k) values[k] = sample(grid, x[k], y[k]);
}

Error GridIndices(std::span<const GridAxis> axes, std::vector<int32_t>& indices) try {
    if (axes[0].size < 1 || axes[1].size < 0) return Error::BadParameters;
    indices.clear();

    std::vector<std::vector<double>> offsets;
    double stride = 1, count = 1, highest = 0;
    for (const GridAxis& axis : axes) {
        offsets.push_back(Offsets(axis, stride, &axis == &axes.front(), &axis == &axes.back()));
        // An axis without usable coordinates leaves no combinations: success with an empty result.
        if (offsets.back().empty()) return Error::None;
        stride *= axis.size;
        count *= offsets.back().size();
        highest += std::ranges::max(offsets.back());
    }
    // `highest` is the largest sum that can occur, so it has to be checked before the casts below.
    if (count > INT32_MAX || highest > INT32_MAX) return Error::CannotCreateVector;

    indices.reserve(static_cast<size_t>(count));
    for (const double offset : offsets.front()) indices.push_back(static_cast<int32_t>(offset));
    // Sizes 4 and 3 with the coordinates {1, 2} and {0, 2} have the offsets {1, 2} and {0, 8},
    // which give 1, 2, 9, 10.
    for (const auto& axis : std::span(offsets).subspan(1)) {
        // From the back, so that the block which is being repeated changes last.
        const size_t block = indices.size();
        indices.resize(block * axis.size());
        for (size_t k = indices.size(); k-- > 0;) {
            indices[k] = indices[k % block] + static_cast<int32_t>(axis[k / block]);
        }
    }
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::CannotCreateVector;
}

// Three edges have 3 bins, but 2 with Between alone and 4 with both options. Between alone needs
// an edge, so without one there is no count.
std::optional<size_t> HistBinCount(size_t edges, Flags<HistOption> options) {
    if (!options.Has(HistOption::Between)) return edges;
    if (options.Has(HistOption::Above)) return edges + 1;
    return edges > 0 ? std::optional(edges - 1) : std::nullopt;
}

void HistCounts(std::span<const double> values, std::span<const double> edges,
                Flags<HistOption> options, std::span<double> bins) {
    const ptrdiff_t firstBin = options.Has(HistOption::Between | HistOption::Above) ? 1 : 0;
    std::ranges::fill(bins, 0.0);
    for (const double value : values) {
        const bool isAbove = !edges.empty() && value > edges.back();
        // The search below would put a NaN behind the last edge and count it there.
        if (std::isnan(value) || (isAbove && !options.Has(HistOption::Above))) continue;
        const ptrdiff_t edgesReached =
            std::upper_bound(edges.begin(), edges.end(), value) - edges.begin();
        // With the edges 0, 1, 2 and no options, the value 1 has reached two edges and goes to bin
        // 1. A value below 0 gets -1 and is dropped, unless both options move it to bin 0.
        const ptrdiff_t bin = firstBin + edgesReached - 1;
        if (bin >= 0 && bin < std::ssize(bins)) ++bins[bin];
    }
}

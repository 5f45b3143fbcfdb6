/*
 * Multiplies dense matrices block by block. For two real factors, each block of the right one is
 * copied into packed panels, a kernel chosen for the processor adds tiles of four rows to the
 * result, and plain loops do the rows and columns that fill no tile. A real left factor with a
 * complex right one takes the same path, while a complex left factor uses the plain loops alone.
 * Blocks only add to the result, so it is zeroed before the first one.
 */
#include "algorithms/linear/product.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A block of the right factor of this size stays in the second-level cache.
constexpr size_t kBlockDepth = 256;
// Together with the depth this makes 256 * 128 doubles, or 256 KB. It is a multiple of the 8 and 4
// columns of the kernels, so only the last block of columns can leave a remainder.
constexpr size_t kBlockCols = 128;

// A tile of the result stays in registers, two for each of its rows.
constexpr size_t kTileRows = 4;
constexpr size_t kTileRegisters = 2;

using TwoDoubles [[gnu::vector_size(16)]] = double;
using FourDoubles [[gnu::vector_size(32)]] = double;

struct Range {
    size_t begin;
    size_t end;

    size_t Size() const { return end - begin; }
};

// The inner index is the outer loop, so every element of the result meets its blocks in ascending
// order and the order of summation holds. A depth of 300 gives the ranges 0..256 and 256..300.
template <typename Work>
void ForEachBlock(size_t depth, size_t cols, Work work) {
    for (size_t k = 0; k < depth; k += kBlockDepth) {
        for (size_t j = 0; j < cols; j += kBlockCols) {
            work(Range{k, std::min(k + kBlockDepth, depth)},
                 Range{j, std::min(j + kBlockCols, cols)});
        }
    }
}

template <typename Left, typename Right, typename Result>
void AddPlainly(MatrixView<const Left> left, MatrixView<const Right> right,
                MatrixView<Result> result, Range rows, Range inner, Range cols) {
    for (size_t i = rows.begin; i < rows.end && cols.Size() > 0; ++i) {
        for (size_t k = inner.begin; k < inner.end; ++k) {
            const Left factor = left(i, k);
            // With the column innermost, both the right factor and the result are read along their
            // rows.
            for (size_t j = cols.begin; j < cols.end; ++j) result(i, j) += factor * right(k, j);
        }
    }
}

template <typename Left, typename Right>
void MultiplyPlainly(MatrixView<const Left> left, MatrixView<const Right> right,
                     ComplexMatrix result) {
    std::ranges::fill(result.Elements(), Complex{});
    ForEachBlock(left.cols, right.cols, [&](Range inner, Range cols) {
        AddPlainly(left, right, result, {0, left.rows}, inner, cols);
    });
}

struct Tile {
    const double* left;
    // Strides count doubles from one row to the next.
    size_t leftStride;
    const double* panel;  // The tile's columns of the right factor, packed row after row.
    size_t depth;
    double* result;
    size_t resultStride;
};

// Loads the tile of the result into eight sums, adds the products of the whole depth and stores
// them back. It has to be inlined, so that it is compiled for the instruction set of the function
// that calls it.
template <typename Lanes>
[[gnu::always_inline]] inline void AddTile(const Tile& tile) {
    constexpr size_t kLanes = sizeof(Lanes) / sizeof(double);
    constexpr size_t kSums = kTileRows * kTileRegisters;
    // Sum 5 with four lanes is in row 5 / 2 = 2 and begins at column 5 % 2 * 4 = 4.
    const auto place = [&](size_t sum) {
        return tile.result + sum / kTileRegisters * tile.resultStride +
               sum % kTileRegisters * kLanes;
    };

    Lanes sums[kSums];
#pragma GCC unroll 8
    // A copy, because the elements need not be aligned to the size of a register.
    for (size_t s = 0; s < kSums; ++s) std::memcpy(&sums[s], place(s), sizeof(Lanes));
    for (size_t k = 0; k < tile.depth; ++k) {
#pragma GCC unroll 8
        for (size_t s = 0; s < kSums; ++s) {
            Lanes right;
            std::memcpy(&right, tile.panel + (k * kTileRegisters + s % kTileRegisters) * kLanes,
                        sizeof right);
            // The one element of the left factor is multiplied with every lane.
            sums[s] += tile.left[s / kTileRegisters * tile.leftStride + k] * right;
        }
    }
#pragma GCC unroll 8
    for (size_t s = 0; s < kSums; ++s) std::memcpy(place(s), &sums[s], sizeof(Lanes));
}

void AddNarrowTile(const Tile& tile) { AddTile<TwoDoubles>(tile); }
// The target leaves out fma: a fused multiply-add would not round the product by itself, and the
// sums could differ from those of the narrow kernel.
[[gnu::target("avx2")]] void AddWideTile(const Tile& tile) { AddTile<FourDoubles>(tile); }

struct TileKernel {
    void (*add)(const Tile&);
    size_t cols;
};

TileKernel ChooseKernel(Registers registers) {
    // Without this question to the processor, the wide kernel could run into instructions that it
    // does not have.
    if (registers == Registers::Widest && __builtin_cpu_supports("avx2")) {
        return {AddWideTile, kTileRegisters * sizeof(FourDoubles) / sizeof(double)};
    }
    return {AddNarrowTile, kTileRegisters * sizeof(TwoDoubles) / sizeof(double)};
}

// The number of columns must be a multiple of `panelCols`, as whole panels are copied. At a depth
// of 256 and 8 columns, the second panel begins at element 2048.
void PackPanels(ConstRealMatrix right, Range inner, Range cols, size_t panelCols,
                std::vector<double>& panels) {
    panels.resize(inner.Size() * cols.Size());
    auto out = panels.begin();
    for (size_t j = cols.begin; j < cols.end; j += panelCols) {
        for (size_t k = inner.begin; k < inner.end; ++k) {
            out = std::copy_n(&right(k, j), panelCols, out);
        }
    }
}

}  // namespace

void MatMul(ConstRealMatrix left, ConstRealMatrix right, RealMatrix result, Registers registers) {
    const TileKernel kernel = ChooseKernel(registers);
    const size_t tiledRows = left.rows - left.rows % kTileRows;
    std::vector<double> panels;

    std::ranges::fill(result.Elements(), 0.0);
    ForEachBlock(left.cols, right.cols, [&](Range inner, Range cols) {
        // With 203 columns and a kernel of 8, the last block is 128..203; 75 % 8 = 3 columns are
        // left over, and the tiles cover 128..200.
        const Range tiled{cols.begin, cols.end - cols.Size() % kernel.cols};
        if (tiledRows > 0) PackPanels(right, inner, tiled, kernel.cols, panels);
        for (size_t i = 0; i < tiledRows; i += kTileRows) {
            for (size_t j = tiled.begin; j < tiled.end; j += kernel.cols) {
                const double* panel = &panels[(j - tiled.begin) * inner.Size()];
                kernel.add({&left(i, inner.begin), left.cols, panel, inner.Size(), &result(i, j),
                            result.cols});
            }
        }
        // The leftover columns of the tiled rows, then all columns of the leftover rows: with the
        // tiles, each element is reached once per block.
        AddPlainly(left, right, result, {0, tiledRows}, inner, {tiled.end, cols.end});
        AddPlainly(left, right, result, {tiledRows, left.rows}, inner, cols);
    });
}

// A real factor treats the two parts of a complex column like two real columns.
void MatMul(ConstRealMatrix left, ConstComplexMatrix right, ComplexMatrix result) {
    // Relies on the two parts of a complex number lying side by side as doubles.
    MatMul(left, {reinterpret_cast<const double*>(right.data), right.rows, 2 * right.cols},
           {reinterpret_cast<double*>(result.data), result.rows, 2 * result.cols});
}

void MatMul(ConstComplexMatrix left, ConstRealMatrix right, ComplexMatrix result) {
    MultiplyPlainly(left, right, result);
}

void MatMul(ConstComplexMatrix left, ConstComplexMatrix right, ComplexMatrix result) {
    MultiplyPlainly(left, right, result);
}

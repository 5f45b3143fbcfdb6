/*
 * Applies a kernel to a matrix, either gathering the weighted neighbours of each element or
 * spreading each element over its neighbours. Filter checks the sizes, ForEachTap walks over all
 * pairs of element and neighbour, and two Axis tables tell it which row and column a tap meets.
 * The sums are built in a buffer of their own and copied at the end, so source and result may be
 * the same memory, and on an error the result is left as it was.
 */
#include "algorithms/linear/convolution.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kBorderMask = 0x03;
constexpr int64_t kPerElementFlag = 0x10;
constexpr int64_t kSpreadFlag = 0x20;

constexpr ptrdiff_t kOutside = -1;

// Along one direction: which row or column each tap of the kernel meets from each position.
class Axis {
public:
    Axis(ptrdiff_t size, ptrdiff_t taps, Border border)
        : reversed_(border == Border::Circular), taps_(taps) {
        // Usually the middle tap meets the position itself: 3 taps reach from -1 to 1, 4 taps from
        // -1 to 2. A circular kernel starts at the position and runs backwards, so tap t meets
        // position - t.
        const ptrdiff_t before = reversed_ ? taps - 1 : (taps - 1) / 2;
        for (ptrdiff_t at = -before; at < size + taps - 1 - before; ++at) {
            places_.push_back(Place(at, size, border));
        }
    }

    ptrdiff_t operator()(size_t position, size_t tap) const {
        return places_[position + (reversed_ ? taps_ - 1 - tap : tap)];
    }

private:
    static ptrdiff_t Place(ptrdiff_t at, ptrdiff_t size, Border border) {
        // The remainder of a negative number is negative in C++, hence the second step: -1 of 5
        // becomes 4.
        if (border == Border::Wrap || border == Border::Circular) return (at % size + size) % size;
        // The edge element is repeated: -1 becomes 0, and 5 of 5 becomes 4. It is mirrored only
        // once, so a tap that reaches further than the size still falls outside.
        if (border == Border::Mirror) at = at < 0 ? -1 - at : std::min(at, 2 * size - 1 - at);
        return at >= 0 && at < size ? at : kOutside;
    }

    bool reversed_;
    size_t taps_;
    std::vector<ptrdiff_t> places_;
};

// The kernel of the first source element, if the matrix holds all that are needed.
template <typename K>
std::optional<MatrixView<const K>> FirstKernel(MatrixView<const K> kernels, size_t elements,
                                               const ConvolveOptions& options) {
    if (!options.kernelPerElement) return kernels;
    // Without a width a row cannot be divided into a kernel, so the matrix serves only as the
    // kernel of a single element.
    if (options.kernelWidth <= 0) return elements <= 1 ? std::optional(kernels) : std::nullopt;

    const size_t width = options.kernelWidth;
    const size_t height = kernels.cols / width;
    const bool heightFits = options.kernelHeight <= 0 || options.kernelHeight == int64_t(height);
    // Each row of the matrix is one flattened kernel. Six columns at width 3 make a height of 2,
    // but at width 4 they leave a rest and are refused. Rows beyond the number of elements are
    // ignored.
    if (!heightFits || width * height != kernels.cols || kernels.rows < elements) return {};
    return MatrixView<const K>{kernels.data, height, width};
}

// Calls visit(element, neighbour, weight) for every tap that meets an element.
template <typename K, typename Visit>
void ForEachTap(size_t rows, size_t cols, MatrixView<const K> kernel,
                const ConvolveOptions& options, Visit visit) {
    // Spreading ignores the chosen border: what falls outside is lost.
    const Border border = options.spreads ? Border::Zero : options.border;
    const Axis down(rows, kernel.rows, border);
    const Axis across(cols, kernel.cols, border);
    for (size_t i = 0; i < rows; ++i) {
        for (size_t j = 0; j < cols; ++j) {
            for (size_t l = 0; l < kernel.rows; ++l) {
                const ptrdiff_t row = down(i, l);
                for (size_t m = 0; m < kernel.cols && row != kOutside; ++m) {
                    const ptrdiff_t col = across(j, m);
                    if (col != kOutside) visit(i * cols + j, row * cols + col, kernel(l, m));
                }
            }
            // The next kernel follows directly in memory, so elements must be visited row by row.
            // The view is a copy, and moving it does not affect the caller.
            if (options.kernelPerElement) kernel.data += kernel.Count();
        }
    }
}

template <typename T, typename K>
Error Filter(MatrixView<const T> source, MatrixView<const K> kernels, MatrixView<T> result,
             const ConvolveOptions& options) try {
    const auto kernel = FirstKernel(kernels, source.Count(), options);
    if (!kernel) return Error::SizesDontFit;
    // This must come before the Axis tables, which would divide by a size of 0 when wrapping.
    if (source.Count() == 0) return Error::None;

    std::vector<T> sums(source.Count());
    const auto gather = [&](size_t element, size_t neighbour, K weight) {
        sums[element] += source.data[neighbour] * weight;
    };
    // The same taps with the two roles exchanged. For the row 0 5 0 and the kernel 1 2 3 with a
    // zero border, gathering gives 15 10 5 and spreading gives 5 10 15.
    const auto spread = [&](size_t element, size_t neighbour, K weight) {
        gather(neighbour, element, weight);
    };
    options.spreads ? ForEachTap(source.rows, source.cols, *kernel, options, spread)
                    : ForEachTap(source.rows, source.cols, *kernel, options, gather);
    // The result must have room for as many elements as the source; its own size is not looked at.
    std::ranges::copy(sums, result.data);
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

}  // namespace

ConvolveOptions ConvolveOptions::FromFlags(int64_t flags, int64_t kernelWidth,
                                           int64_t kernelHeight) {
    // The low two bits are the number of the border and the other two flags are independent of it:
    // 0x31 means border 1, spreading, with a kernel for each element.
    return {.border = static_cast<Border>(flags & kBorderMask),
            .spreads = (flags & kSpreadFlag) != 0,
            .kernelPerElement = (flags & kPerElementFlag) != 0,
            .kernelWidth = kernelWidth,
            .kernelHeight = kernelHeight};
}

Error Convolve(ConstRealMatrix source, ConstRealMatrix kernel, RealMatrix result,
               const ConvolveOptions& options) {
    return Filter(source, kernel, result, options);
}

Error Convolve(ConstComplexMatrix source, ConstRealMatrix kernel, ComplexMatrix result,
               const ConvolveOptions& options) {
    return Filter(source, kernel, result, options);
}

Error Convolve(ConstComplexMatrix source, ConstComplexMatrix kernel, ComplexMatrix result,
               const ConvolveOptions& options) {
    return Filter(source, kernel, result, options);
}

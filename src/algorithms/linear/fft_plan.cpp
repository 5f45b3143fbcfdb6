/*
 * Computes forward transforms through three kinds of plan, which FftPlan::For chooses by the size
 * and the factors of the length. Passes does the arithmetic with its tables of radices and roots.
 * A DirectPlan runs it on the values as one column, a FoldedPlan on strips of columns and then
 * through a DirectPlan on the rows, and a ChirpPlan hands a longer, padded transform to another
 * plan. Forward allocates nothing but overwrites the plan's own buffers, so one plan cannot serve
 * two calls at the same time.
 */
#include "algorithms/linear/fft_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Sizes the local arrays of ByOdd, so no larger prime may reach Passes; For sends such lengths to
// ChirpPlan.
constexpr size_t kLargestRadix = 61;
constexpr size_t kLongestUnfolded = 16384;
constexpr size_t kColumnsAtOnce = 8;

// exp(-2 pi i k / n). Only angles of the first octant reach sin and cos, so the roots on the axes
// are exact and mirror images agree.
Complex Root(uint64_t k, uint64_t n) {
    // The angle is `quadrant` quarter turns plus rest / n of another. For k = 3 and n = 8 these
    // are 1 and 4 / 8, so 45 degrees are computed, turned once to 135 and conjugated, which gives
    // (-0.707, -0.707).
    const uint64_t quadrant = 4 * k / n;
    const uint64_t rest = 4 * k % n;
    const double angle = std::numbers::pi / 2 * std::min(rest, n - rest) / n;
    Complex root{std::cos(angle), std::sin(angle)};
    if (2 * rest > n) std::swap(root.re, root.im);
    for (uint64_t turn = 0; turn < quadrant; ++turn) root = TimesI(root);
    return ComplexConj(root);
}

std::vector<Complex> Roots(size_t count, size_t n) {
    std::vector<Complex> roots(count);
    for (size_t k = 0; k < count; ++k) roots[k] = Root(k, n);
    return roots;
}

// Fours first, since their pass is the cheapest; then the primes from the smallest up.
std::vector<size_t> Radices(size_t n) {
    std::vector<size_t> radices;
    for (; n % 4 == 0; n /= 4) radices.push_back(4);
    // Smaller factors are gone by the time a number is tried, so only primes divide, and what
    // remains above 1 is prime. 360 gives 4, 2, 3, 3, 5.
    for (size_t prime = 2; prime * prime <= n; ++prime) {
        for (; n % prime == 0; n /= prime) radices.push_back(prime);
    }
    if (n > 1) radices.push_back(n);
    return radices;
}

// Stockham's passes, which go back and forth between two buffers and need no reordering. They
// transform all columns of a table at once, the inner loops running along its rows.
class Passes {
public:
    explicit Passes(size_t length) : radices_(Radices(length)), roots_(Roots(length, length)) {}

    size_t Length() const { return roots_.size(); }
    Complex RootAt(size_t k) const { return roots_[k]; }

    // Returns the one of the two buffers that holds the result.
    Complex* Run(Complex* from, Complex* to, size_t cols) const {
        // The product of the radices so far. Length 12 has the radices 4 and 3: first come 3
        // groups of width cols with root step 1, then 1 group of width 4 * cols with root step 4.
        size_t done = 1;
        for (const size_t radix : radices_) {
            const Pass pass{from, to, Length() / done / radix, done * cols, done};
            radix == 4 ? ByFour(pass) : radix == 2 ? ByTwo(pass) : ByOdd(pass, radix);
            std::swap(from, to);
            done *= radix;
        }
        return from;
    }

private:
    struct Pass {
        const Complex* __restrict from;
        Complex* __restrict to;
        size_t groups;
        size_t width;
        size_t rootStep;
    };

    void ByTwo(Pass pass) const {
        const size_t apart = pass.groups * pass.width;
        for (size_t group = 0; group < pass.groups; ++group) {
            const Complex root = roots_[group * pass.rootStep];
            const Complex* in = pass.from + group * pass.width;
            Complex* out = pass.to + 2 * group * pass.width;
            for (size_t q = 0; q < pass.width; ++q) {
                const Complex a = in[q], b = in[q + apart];
                out[q] = a + b;
                out[q + pass.width] = (a - b) * root;
            }
        }
    }

    void ByFour(Pass pass) const {
        const size_t apart = pass.groups * pass.width;
        for (size_t group = 0; group < pass.groups; ++group) {
            const size_t k = group * pass.rootStep;
            const Complex root1 = roots_[k], root2 = roots_[2 * k], root3 = roots_[3 * k];
            const Complex* in = pass.from + group * pass.width;
            Complex* out = pass.to + 4 * group * pass.width;
            for (size_t q = 0; q < pass.width; ++q) {
                const Complex a = in[q], b = in[q + apart];
                const Complex c = in[q + 2 * apart], d = in[q + 3 * apart];
                const Complex turned = TimesI(b - d);
                out[q] = (a + c) + (b + d);
                out[q + pass.width] = (a - c - turned) * root1;
                out[q + 2 * pass.width] = ((a + c) - (b + d)) * root2;
                out[q + 3 * pass.width] = (a - c + turned) * root3;
            }
        }
    }

    void ByOdd(Pass pass, size_t radix) const {
        std::array<Complex, kLargestRadix> in, out;
        for (size_t group = 0; group < pass.groups; ++group) {
            for (size_t q = 0; q < pass.width; ++q) {
                for (size_t j = 0; j < radix; ++j) {
                    in[j] = pass.from[(group + j * pass.groups) * pass.width + q];
                }
                OddButterfly(in.data(), out.data(), radix);
                for (size_t k = 0; k < radix; ++k) {
                    // k * group * rootStep stays below radix * groups * rootStep, which is the
                    // length, so the index needs no reduction.
                    pass.to[(radix * group + k) * pass.width + q] =
                        out[k] * roots_[k * group * pass.rootStep];
                }
            }
        }
    }

    // The inputs j and radix - j meet the same cosine and opposite sines.
    void OddButterfly(const Complex* in, Complex* out, size_t radix) const {
        const size_t step = Length() / radix;
        out[0] = in[0];
        for (size_t k = 1; 2 * k < radix; ++k) {
            Complex even = in[0], odd;
            // jk is j * k modulo the radix. The unsigned k - radix wraps around, and the addition
            // wraps it back. With radix 7 and k = 3 it runs 3, 6, 2.
            for (size_t j = 1, jk = k; 2 * j < radix; ++j, jk += jk + k < radix ? k : k - radix) {
                even += (in[j] + in[radix - j]) * roots_[jk * step].re;
                odd += (in[j] - in[radix - j]) * roots_[jk * step].im;
            }
            out[0] += in[k] + in[radix - k];
            out[k] = even + TimesI(odd);
            out[radix - k] = even - TimesI(odd);
        }
    }

    std::vector<size_t> radices_;
    std::vector<Complex> roots_;
};

class DirectPlan final : public FftPlan {
public:
    explicit DirectPlan(size_t length) : passes_(length), spare_(length) {}

    void Forward(Complex* values) override {
        // An even number of passes ends in `values` itself; only an odd number leaves the result
        // in spare_.
        if (passes_.Run(values, spare_.data(), 1) != values) std::ranges::copy(spare_, values);
    }

private:
    Passes passes_;
    std::vector<Complex> spare_;
};

// Transforms the columns of the table, turns each element by a root, transforms the rows and
// transposes. A square table needs no second one, whose fresh pages would cost more than the work.
class FoldedPlan final : public FftPlan {
public:
    FoldedPlan(size_t rows, size_t cols)
        : rows_(rows),
          cols_(cols),
          down_(rows),
          across_(cols),
          fineRoots_(Roots(cols, rows * cols)),
          strips_(2 * kColumnsAtOnce * rows),
          copy_(rows == cols ? 0 : rows * cols) {}

    void Forward(Complex* values) override {
        for (size_t col = 0; col < cols_; col += kColumnsAtOnce) {
            TransformStrip(values + col, std::min(kColumnsAtOnce, cols_ - col));
        }
        for (size_t row = 0; row < rows_; ++row) {
            Turn(values + row * cols_, row);
            across_.Forward(values + row * cols_);
        }
        // By now the element at (row, col) holds frequency col * rows_ + row, so the transposition
        // puts the result in order.
        Transpose(values);
    }

private:
    void TransformStrip(Complex* top, size_t width) {
        for (size_t row = 0; row < rows_; ++row) {
            for (size_t j = 0; j < width; ++j) strips_[row * width + j] = top[row * cols_ + j];
        }
        // The two halves of strips_ serve as the buffers. A narrower last strip is packed by its
        // own width and fills only part of each.
        const Complex* result = down_.Run(strips_.data(), &strips_[strips_.size() / 2], width);
        for (size_t row = 0; row < rows_; ++row) {
            for (size_t j = 0; j < width; ++j) top[row * cols_ + j] = result[row * width + j];
        }
    }

    // Root number row * col of the whole length is a coarse root times a fine one.
    void Turn(Complex* values, size_t row) const {
        for (size_t col = 0, coarse = 0, fine = 0; col < cols_; ++col) {
            values[col] *= down_.RootAt(coarse) * fineRoots_[fine];
            fine += row;
            // One carry is enough because row < rows_ <= cols_, and it has to be taken before fine
            // is reduced. With 128 rows, 256 columns and row 100, column 3 needs root 300 = 1 *
            // 256 + 44, so coarse is 1 and fine is 44.
            coarse += fine >= cols_;
            fine -= fine >= cols_ ? cols_ : 0;
        }
    }

    void Transpose(Complex* values) {
        std::copy_n(values, copy_.size(), copy_.begin());
        for (size_t top = 0; top < rows_; top += kColumnsAtOnce) {
            const size_t bottom = std::min(top + kColumnsAtOnce, rows_);
            for (size_t col = 0; col < cols_; ++col) {
                for (size_t row = top; row < bottom; ++row) {
                    if (rows_ != cols_) {
                        values[col * rows_ + row] = copy_[row * cols_ + col];
                    } else if (row < col) {
                        std::swap(values[col * rows_ + row], values[row * cols_ + col]);
                    }
                }
            }
        }
    }

    const size_t rows_;
    const size_t cols_;  // Never fewer than the rows.
    Passes down_;
    DirectPlan across_;
    std::vector<Complex> fineRoots_;
    std::vector<Complex> strips_;
    std::vector<Complex> copy_;
};

// With j k = (j^2 + k^2 - (k - j)^2) / 2 the transform is a convolution with a chirp.
class ChirpPlan final : public FftPlan {
public:
    // The convolution uses distances from -(length - 1) to length - 1, so 2 * length - 1 places
    // keep its ends from wrapping onto the results. Length 67 needs 133 and gets 256. As a power
    // of two, the inner length never leads to another ChirpPlan.
    explicit ChirpPlan(size_t length)
        : chirp_(length),
          filter_(std::bit_ceil(2 * length - 1)),
          padded_(filter_.size()),
          inner_(For(filter_.size())) {
        for (uint64_t k = 0; k < length; ++k) {
            chirp_[k] = Root(k * k % (2 * length), 2 * length);
            // The filter is even, with its negative half stored from the end. The division here
            // stands in for the scaling of the inverse transform in Forward.
            filter_[k] = filter_[Mirrored(k)] = ComplexConj(chirp_[k]) / double(filter_.size());
        }
        inner_->Forward(filter_.data());
    }

    void Forward(Complex* values) override {
        std::ranges::fill(padded_, Complex{});
        for (size_t k = 0; k < chirp_.size(); ++k) padded_[k] = values[k] * chirp_[k];
        inner_->Forward(padded_.data());
        for (size_t k = 0; k < padded_.size(); ++k) padded_[k] *= filter_[k];
        // A second forward transform is the inverse one in mirrored order.
        inner_->Forward(padded_.data());
        for (size_t k = 0; k < chirp_.size(); ++k) values[k] = padded_[Mirrored(k)] * chirp_[k];
    }

private:
    size_t Mirrored(size_t k) const { return k == 0 ? 0 : filter_.size() - k; }

    std::vector<Complex> chirp_;
    // Declared before padded_ and inner_, whose initializers read its size.
    std::vector<Complex> filter_;
    std::vector<Complex> padded_;
    std::unique_ptr<FftPlan> inner_;
};

}  // namespace

std::unique_ptr<FftPlan> FftPlan::For(size_t length) {
    // Length 1 has no radices, so the size test must come before back().
    if (length > kLargestRadix && Radices(length).back() > kLargestRadix) {
        return std::make_unique<ChirpPlan>(length);
    }
    if (length <= kLongestUnfolded) return std::make_unique<DirectPlan>(length);

    // The largest divisor up to the square root brings the table as near to a square as it can be:
    // 32768 starts at 181 and stops at 128 rows of 256.
    auto rows = static_cast<size_t>(std::sqrt(length));
    while (length % rows != 0) --rows;
    return std::make_unique<FoldedPlan>(rows, length / rows);
}

// What a table of random matrices does not show: exact results, extreme sizes and refusals.
#include "matrix.h"

#include <gtest/gtest.h>

#include "algorithms/functions/close_to.h"
#include "algorithms/linear/convolution.h"
#include "algorithms/linear/equations.h"
#include "algorithms/linear/product.h"

namespace {

using Values = std::vector<double>;

TEST(MatMul, IsTheSchoolSumBitForBitWithEitherRegisters) {
    // The shape {3, 0, 2} has an empty inner dimension, whose sums are all 0.
    const size_t shapes[][3] = {{1, 1, 1}, {3, 0, 2}, {4, 5, 8}, {9, 300, 141}, {8, 3, 3}};
    for (const auto& [rows, inner, cols] : shapes) {
        const Matrix left = Drawn(rows, inner, 1), right = Drawn(inner, cols, 2);
        Values expected(rows * cols);
        for (size_t at = 0; at < expected.size(); ++at) {
            // The terms are added in ascending k. Since the comparison below is exact, MatMul has
            // to round as this order does, whichever registers it uses.
            for (size_t k = 0; k < inner; ++k) {
                expected[at] +=
                    left.elements[at / cols * inner + k] * right.elements[k * cols + at % cols];
            }
        }
        for (const Registers registers : {Registers::Narrow, Registers::Widest}) {
            // The result starts with random numbers, so a product that added to it or skipped an
            // element would fail.
            Matrix result = Drawn(rows, cols, 3);
            MatMul(left, right, result, registers);
            EXPECT_TRUE(result.elements == expected) << rows << " x " << cols;
        }
    }
}

TEST(Det, HandlesExchangesZerosAndTinyPivots) {
    // A matrix without rows has the empty product, 1, as its determinant.
    EXPECT_EQ(Det(Matrix{0, 0}), 1);
    EXPECT_EQ(Det(Matrix<>{2, 2, {0, 1, 1, 0}}), -1);
    EXPECT_EQ(Det(Matrix<>{2, 2, {0, 1, 0, 2}}), 0);
    // A pivot of 1e-200 is small but not zero, and must not be taken for a singular matrix.
    EXPECT_EQ(Det(Matrix<>{2, 2, {1e-200, 0, 0, 2}}), 2e-200);
    EXPECT_TRUE(CloseTo(Det(Matrix<Complex>{2, 2, {{0, 1e-200}, {}, {}, {2}}}), {0, 2e-200}));
}

// Beyond the doubles a part is an infinity of its sign, or keeps its digits where it fits; a
// product that comes back into range on the way is the number.
TEST(Det, KeepsWhatFitsOfAProductBeyondTheDoubles) {
    // The product is 2e400 + 0i: the real part overflows, but the imaginary part must stay 0 and
    // not become NaN.
    EXPECT_EQ(Det(Matrix<Complex>{2, 2, {{1e200, 1e200}, {}, {}, {1e200, -1e200}}}),
              (Complex{INFINITY, 0}));
    // The determinant is 0 * 5 - 1e200 * -1e300, so the exchange of rows must also give the
    // infinity its sign.
    EXPECT_EQ(Det(Matrix<>{2, 2, {0, 1e200, -1e300, 5}}), INFINITY);
    // The first two factors already make 1e400, which a running product in a plain double could
    // not hold.
    EXPECT_NEAR(
        Det(Matrix<>{4, 4, {1e200, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e-200, 0, 0, 0, 0, 3e-200}}), 3,
        1e-14);
    // Rows 0 and 1 exchanged from a triangle, whose diagonal multiplies to -1e390 (4 + 12i).
    const Complex a{1e78, 1e78}, b{2e78}, c{1e78, -2e78}, d{-2e78}, e{0, 1e78}, f{3e77, -1e77};
    const Matrix<Complex> upper{5, 5, {{}, b,  f,  f,  f,  //
                                       a,  f,  f,  f,  f,  //
                                       {}, {}, c,  f,  f,  //
                                       {}, {}, {}, d,  f,  //
                                       {}, {}, {}, {}, e}};
    // Det works on a copy, so upper still has its entries when fitting is made from it. The
    // exchange turns -1e390 (4 + 12i) positive, hence two positive infinities.
    EXPECT_EQ(Det(Matrix{upper}), (Complex{INFINITY, INFINITY}));
    Matrix<Complex> fitting = upper;
    // Five factors of 1e-70 scale the determinant by 1e-350, which brings 1e390 (4 + 12i) down to
    // 4e40 + 12e40 i.
    for (Complex& entry : fitting.elements) entry = entry * 1e-70;
    EXPECT_TRUE(CloseTo(Det(fitting), Complex{4e40, 12e40}));
}

TEST(InvertMatrix, FindsAPivotWhereverThereIsOne) {
    // The first two matrices meet a 0 where a pivot is wanted, the third has a tiny entry there,
    // and the determinant of the fourth, 1e400, overflows although its inverse fits.
    const std::pair<Matrix<>, Values> cases[] = {
        {{3, 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}}, {0, 1, -1, 1, -1, 1, -1, 1, 0}},
        {{3, 3, {0, 2, 0, 0, 0, 4, 1, 0, 0}}, {0, 0, 1, 0.5, 0, 0, 0, 0.25, 0}},
        {{2, 2, {1e-20, 1, 1, 1}}, {-1, 1, 1, -1e-20}},
        {{2, 2, {1e200, 1e200, 1e200, 2e200}}, {2e-200, -1e-200, -1e-200, 1e-200}}};
    // The pair is copied, since the inverse is written over the matrix itself.
    for (auto [matrix, inverse] : cases) {
        ASSERT_EQ(InvertMatrix(matrix, matrix), Error::None);
        for (size_t k = 0; k < inverse.size(); ++k) {
            EXPECT_DOUBLE_EQ(matrix.elements[k], inverse[k]);
        }
    }
}

// The largest entry of a row as its pivot keeps A X - I near the rounding of one sum; the first
// entry that is not 0 left 1e-12 and more on these.
template <typename T>
double LargestResidual(size_t n, uint32_t seed) {
    const Matrix<T> a = Drawn<T>(n, n, seed);
    Matrix<T> inverse{n, n};
    EXPECT_EQ(InvertMatrix(a, inverse), Error::None);
    double largest = 0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // Starting at -1 on the diagonal makes the finished sum the entry of A X - I.
            T sum{i == j ? -1.0 : 0.0};
            for (size_t k = 0; k < n; ++k)
                sum += a.elements[i * n + k] * inverse.elements[k * n + j];
            largest = std::max(largest, ComplexAbs(Complex{sum}));
        }
    }
    return largest;
}

TEST(InvertMatrix, PivotsOnTheLargestEntryOfItsRow) {
    for (const uint32_t seed : {10, 136, 277}) {
        EXPECT_LT(LargestResidual<double>(17, seed), 2e-14) << seed;
        EXPECT_LT(LargestResidual<Complex>(17, seed), 2e-14) << seed;
    }
}

TEST(InvertMatrix, RefusesSingularMatricesAndLeavesThem) {
    Matrix zeroLastRow = Drawn(40, 40, 1);
    // The last 40 elements are the last row, so the zeros come at the end of the elimination.
    std::fill_n(zeroLastRow.elements.rbegin(), 40, 0);
    // The second matrix has proportional rows, but in doubles 49 * (1 / 49) falls just short of 1,
    // so an elimination by reciprocals would leave a tiny remainder instead of 0.
    for (const Matrix<>& original : {Matrix<>{3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                     Matrix<>{2, 2, {49, 49, 1, 1}}, zeroLastRow}) {
        Matrix matrix = original;
        EXPECT_EQ(InvertMatrix(matrix, matrix), Error::SingularMatrix);
        // Input and output are the same matrix, so a refusal must leave the original entries in
        // place.
        EXPECT_EQ(matrix.elements, original.elements);
    }
}

TEST(SolveLinEqu, LeavesTheFactorsAndDoesNotPivot) {
    Matrix<> a{2, 2, {2, 1, 6, 8}};
    Values b = {4, 22};
    EXPECT_TRUE(SolveLinEqu(a, b));
    // Below the diagonal stays the multiplier 6 / 2 = 3, and the second pivot is 8 - 3 * 1 = 5.
    // The right side becomes 22 - 3 * 4 = 10, so the solution is 10 / 5 = 2 and then (4 - 2) / 2 =
    // 1.
    EXPECT_EQ(a.elements, (Values{2, 1, 3, 5}));
    EXPECT_EQ(b, (Values{1, 2}));
    // Exchanging the rows would solve this one, but a 0 as the first pivot ends the attempt.
    EXPECT_FALSE(SolveLinEqu(Matrix<>{2, 2, {0, 1, 1, 0}}, b));
}

TEST(Convolve, TakesOneKernelForEachElementOnlyIfAllAreThere) {
    const Matrix<> source{1, 2, {1, 10}}, kernels{2, 3, {1, 2, 3, 4, 5, 6}};
    Matrix result{1, 2};
    const auto run = [&](const Matrix<>& kernel, int flags, int width, int height) {
        return Convolve(source, kernel, result, ConvolveOptions::FromFlags(flags, width, height));
    };
    EXPECT_EQ(run(kernels, 0x10, 3, 0), Error::None);
    // Each result element weights its neighbours with its own kernel, with 0 beyond the ends: 1 *
    // 2 + 10 * 3 = 32 and 1 * 4 + 10 * 5 = 54.
    EXPECT_EQ(result.elements, (Values{32, 54}));
    EXPECT_EQ(run(kernels, 0x30, 3, 1), Error::None);
    // Here each source element spreads over its neighbours with its own kernel: the first result
    // is 1 * 2 + 10 * 4 = 42, the second 1 * 3 + 10 * 5 = 53.
    EXPECT_EQ(result.elements, (Values{42, 53}));

    // Two source elements need exactly two kernels of width * height entries, so a zero width, a
    // wrong size or a single kernel for both is refused.
    EXPECT_EQ(run(kernels, 0x10, 0, 0), Error::SizesDontFit);
    EXPECT_EQ(run(kernels, 0x10, 2, 0), Error::SizesDontFit);
    EXPECT_EQ(run(kernels, 0x10, 3, 2), Error::SizesDontFit);
    EXPECT_EQ(run(Matrix{1, 3}, 0x10, 3, 1), Error::SizesDontFit);
}

}  // namespace

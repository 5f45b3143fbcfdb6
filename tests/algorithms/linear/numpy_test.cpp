// The kernels against the values in numpy_tables.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "algorithms/functions/close_to.h"
#include "algorithms/linear/convolution.h"
#include "algorithms/linear/equations.h"
#include "algorithms/linear/fft.h"
#include "algorithms/linear/product.h"
#include "matrix.h"

namespace {

// Gathers the numbers of each line that starts with the name, read as pairs of real and imaginary
// part. The path is relative, so the test has to run in the directory that holds the file; if it
// can't be opened, the result is empty.
std::vector<Complex> Table(const std::string& name) {
    std::ifstream file("numpy_tables.txt");
    std::vector<Complex> values;
    for (std::string line; std::getline(file, line);) {
        // The added space keeps "fft/1" from matching "fft/12" as well.
        if (!line.starts_with(name + " ")) continue;
        std::istringstream numbers(line.substr(name.size()));
        for (Complex z; numbers >> z.re >> z.im;) values.push_back(z);
    }
    return values;
}

template <typename T>
void ExpectTable(const std::string& name, const std::vector<T>& result, double tolerance = 1e-12) {
    const std::vector<Complex> table = Table(name);
    // Without this stop an unknown name would compare nothing and pass.
    ASSERT_FALSE(table.empty()) << name;
    for (size_t k = 0; k < table.size(); ++k) {
        // A table may hold fewer entries than the result; they are then spread evenly from its
        // first to its last element. With 3 entries for 11 elements the positions are 0, 5 and 10.
        // The maximum avoids a division by 0 for a single entry. The result must not be empty, as
        // its size minus 1 would wrap.
        const size_t at = k * (result.size() - 1) / std::max<size_t>(table.size() - 1, 1);
        EXPECT_TRUE(CloseTo(Complex{result[at]}, table[k], tolerance)) << name << " at " << at;
    }
}

template <typename Left, typename Right>
void ExpectProduct(const std::string& name, size_t rows, size_t inner, size_t cols) {
    // Filled with numbers beforehand, so that MatMul has to overwrite each element that is
    // compared.
    Matrix<Complex> result = Drawn<Complex>(rows, cols, 0);
    MatMul(Drawn<Left>(rows, inner, 1), Drawn<Right>(inner, cols, 2), result);
    ExpectTable(name, result.elements);
}

template <typename T>
void ExpectDetAndInverse(const std::string& name, size_t n) {
    ExpectTable("det/" + name, std::vector{Det(Drawn<T>(n, n, 3))});
    // The same seed draws the same matrix again, so it doesn't matter what Det does to its own.
    Matrix<T> matrix = Drawn<T>(n, n, 3);
    EXPECT_EQ(InvertMatrix(matrix, matrix), Error::None);
    ExpectTable("inverse/" + name, matrix.elements, 1e-10);
}

template <typename T, typename K>
void ExpectConvolution(const std::string& name, int flags, const Matrix<K>& kernel) {
    Matrix<T> image = Drawn<T>(3, 4, 8);
    // Source and result are one matrix, so the convolution must not read neighbours it has already
    // replaced.
    EXPECT_EQ(Convolve(image, kernel, image, ConvolveOptions::FromFlags(flags, 0, 0)), Error::None);
    ExpectTable("convolve/" + name, image.elements);
}

TEST(NumPy, Products) {
    ExpectProduct<double, Complex>("real*complex", 5, 7, 6);
    ExpectProduct<Complex, double>("complex*real", 5, 7, 6);
    ExpectProduct<Complex, Complex>("complex*complex", 3, 300, 130);
}

TEST(NumPy, DeterminantsAndInverses) {
    ExpectDetAndInverse<double>("real", 20);
    ExpectDetAndInverse<Complex>("complex", 9);
}

TEST(NumPy, LinearEquations) {
    Matrix b = Drawn(8, 1, 5);
    EXPECT_TRUE(SolveLinEqu(Drawn(8, 8, 4), b.elements));
    ExpectTable("solve", b.elements, 1e-11);
}

TEST(NumPy, LeastSquaresGatheredInTwoParts) {
    const Matrix x = Drawn(30, 4, 6), y = Drawn(30, 1, 7);
    Matrix normal{4, 4}, fit{4, 1};
    // The second part starts after 10 rows of 4 columns, at element 40. Both calls add to normal
    // and fit, which start at zero; clearing them in between would lose the first 10 rows.
    LeastSqrDev({&x.elements[0], 10, 4}, {&y.elements[0], 10}, normal, fit.elements);
    LeastSqrDev({&x.elements[40], 20, 4}, {&y.elements[10], 20}, normal, fit.elements);
    // The sums form the normal equations, and solving them leaves the coefficients in fit.
    EXPECT_TRUE(SolveLinEqu(normal, fit.elements));
    ExpectTable("fit", fit.elements);
}

TEST(NumPy, ConvolutionsInPlace) {
    ExpectConvolution<double>("constant", 0, Drawn(4, 5, 9));
    ExpectConvolution<double>("symmetric", 1, Drawn(4, 5, 9));
    ExpectConvolution<double>("wrap", 2, Drawn(4, 5, 9));
    ExpectConvolution<Complex>("circular", 3, Drawn(2, 3, 9));
    ExpectConvolution<Complex>("spread", 0x22, Drawn<Complex>(2, 3, 9));
}

TEST(NumPy, FftsOfEveryKindOfLengthAndBack) {
    // The lengths include powers of two, products of small primes such as 22500, and ones with a
    // large prime factor such as 134 = 2 * 67.
    for (const size_t n :
         {1, 2, 3, 8, 12, 61, 97, 210, 512, 1000, 134, 32768, 22500, 48000, 20011}) {
        const Matrix original = Drawn<Complex>(1, n, 10);
        Matrix values = original;
        EXPECT_EQ(Fft(values), Error::None);
        ExpectTable("fft/" + std::to_string(n), values.elements, 5e-14);

        // The inverse must divide by the length itself, as the values are compared with the
        // original without any scaling.
        EXPECT_EQ(Fft(values, FftOption::Inverse), Error::None);
        for (size_t k = 0; k < n; ++k) {
            ASSERT_LT(ComplexAbs(values.elements[k] - original.elements[k]), 1e-14) << n;
        }
    }
}

TEST(NumPy, FftDirectionsAndShifts) {
    using enum FftOption;
    // Six or three rows by four columns, so a mix-up of the two directions changes the result;
    // three rows also test a shift that can't split the length evenly.
    const std::tuple<std::string, size_t, Flags<FftOption>> cases[] = {
        {"rows", 6, ShiftAfter},
        {"columns", 6, Columns | Inverse | ShiftBefore},
        {"both", 6, BothWays | Columns | ShiftAfter},
        {"shift", 6, BothWays | ShiftOnly | ShiftBefore},
        {"odd", 3, BothWays | ShiftAfter}};
    for (const auto& [name, rows, options] : cases) {
        Matrix image = Drawn<Complex>(rows, 4, 11);
        EXPECT_EQ(Fft(image, options), Error::None);
        ExpectTable("fft/" + name, image.elements);
    }
}

}  // namespace

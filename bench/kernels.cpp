// Prints the name and the seconds of each numeric kernel that bench_kernels.py compares.
#include <cstdio>
#include <vector>

#include "algorithms/fractal/fractal.h"
#include "algorithms/linear/fft.h"
#include "algorithms/linear/product.h"
#include "platform/native/worker_pool.h"
#include "timing.h"

namespace {

void TimeProduct(size_t n) {
    std::vector<double> factor(n * n, 0.5), result(n * n);
    const ConstRealMatrix a{factor.data(), n, n};
    std::printf("product %f\n", BestTime([&] { MatMul(a, a, {result.data(), n, n}); }));
}

void TimeFft(size_t n) {
    std::vector<Complex> values(n);
    for (size_t k = 0; k < n; ++k) values[k] = {k % 7 * 1.0, k % 11 * 1.0};
    std::printf("fft%zu %f\n", n, BestTime([&] { (void)Fft({values.data(), 1, n}); }));
}

// A section of the Mandelbrot set's edge that runs from top to bottom, so that the eight bands of
// the picture are about equally hard.
void TimeFractal(size_t side) {
    std::vector<double> picture(side * side);
    const ChunkWork draw = [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) {
            const Complex point{-1.4 + 2.0 * (k % side) / side, -0.2 + 0.4 * (k / side) / side};
            picture[k] = Fractal(point, {.limit = 500});
        }
    };
    std::printf("serial %f\n", BestTime([&] { draw(0, picture.size()); }));
    std::printf("parallel %f\n", BestTime([&] { ShareAmongWorkers(picture.size(), draw); }));
    StopAllWorkers();
}

}  // namespace

int main() {
    TimeProduct(1000);
    for (const size_t n : {1 << 20, 1000000, 100003}) TimeFft(n);
    TimeFractal(600);
}

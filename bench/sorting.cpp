// bench_sorting <count>: prints the seconds that std::sort takes for so many random doubles.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "timing.h"

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    std::vector<double> data(std::atoi(argv[1])), sorted;
    std::mt19937_64 random;
    for (double& x : data) x = std::generate_canonical<double, 53>(random);

    std::printf("%f\n", BestTime([&] {
                    sorted = data;
                    std::sort(sorted.begin(), sorted.end());
                }));
    return std::ranges::is_sorted(sorted) ? 0 : 1;
}

// Prints the seconds that it takes to show a noisy curve.
//
//   bench_viewer <path of the viewer library> <points>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "viewer/exports.h"

int main(int argc, char** argv) {
    const HMODULE library = argc == 3 ? LoadLibraryA(argv[1]) : nullptr;
    if (!library) return 1;
    const auto display = reinterpret_cast<decltype(&pxDisplayDiagram)>(
        reinterpret_cast<void*>(GetProcAddress(library, "pxDisplayDiagram")));
    std::vector<double> values(std::stoi(argv[2]));
    std::ranges::generate(values, std::minstd_rand());

    auto best = std::chrono::duration<double>::max();
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        display(values.data(), std::ssize(values), 0, 0, 0, 0, 0);
        best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    }
    std::printf("%f\n", best.count());
}

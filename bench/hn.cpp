// Times Hn arithmetic for bench_hn.py: prints the best seconds of each piece of work, one a line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "algorithms/hn/natural/digits.h"
#include "algorithms/hn/natural/powers.h"

namespace {

// The static generator keeps its default seed, so each start of the program times the same
// numbers. A fraction in limbCount is cut off.
Natural RandomNumber(double limbCount) {
    static std::mt19937 generator;
    std::vector<Limb> limbs(static_cast<size_t>(limbCount));
    std::ranges::generate(limbs, std::ref(generator));
    return Natural(std::move(limbs));
}

template <typename Work>
void PrintBestTime(Work work) {
    constexpr int kRuns = 5;
    // An hour is the starting bound, so a slower run would be printed as 3600 seconds.
    std::chrono::duration<double> best = std::chrono::hours(1);
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    }
    std::printf("%f\n", best.count());
}

}  // namespace

int main() {
    // Dividing the wanted decimal digits by the digits that fit a limb gives the number of limbs,
    // so both factors have about a million digits.
    const Natural a = RandomNumber(1000000 / kDigitsPerLimb);
    const Natural b = RandomNumber(1000000 / kDigitsPerLimb);
    PrintBestTime([&] { return a * b; });

    const Natural base = RandomNumber(2048 / kLimbBits);
    const Natural exponent = RandomNumber(2048 / kLimbBits);
    const Natural modulus = RandomNumber(2048 / kLimbBits);
    PrintBestTime([&] { return HnPowMod(base, exponent, modulus); });

    // This number is a tenth as long as the factors above.
    const Natural number = RandomNumber(100000 / kDigitsPerLimb);
    PrintBestTime([&] { return DecimalDigits(number); });
}

/*
 * Builds powers and factorials from many products. NaturalPower squares and multiplies on growing
 * numbers, whereas HnPowMod reduces after each product and saves products with a table of odd
 * powers. HnFactorial checks the expected size first and then leaves the work to ProductOfRun.
 */
#include "algorithms/hn/natural/powers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/division.h"

namespace {

constexpr int kMaxWindowBits = 6;

// Neighbours are multiplied first, so that the factors of every product are equally long.
Natural ProductOfRun(int64_t highest, int64_t count, int step) {
    if (count == 1) return Natural(highest);
    const int64_t half = count / 2;
    return ProductOfRun(highest, half, step) *
           ProductOfRun(highest - half * step, count - half, step);
}

}  // namespace

Natural NaturalPower(const Natural& base, uint64_t exponent) {
    Natural power(1);
    // From the highest bit down: exponent 10, binary 1010, goes through base^1, base^2, base^5 and
    // base^10. Exponent 0 gives 1 for any base.
    for (int bit = std::bit_width(exponent); bit-- > 0;) {
        power = power * power;
        if ((exponent >> bit & 1) != 0) power = power * base;
    }
    return power;
}

// A sliding window: a run of exponent bits that ends in 1 costs one product from a table.
Natural HnPowMod(const Natural& base, const Natural& exponent, const Natural& modulus) {
    // Factors below the modulus have a product at most twice as long, which is the room the
    // reciprocal is made for. The base is therefore reduced before its first use.
    const PreparedDivisor divisor(modulus, modulus.Size());
    const auto times = [&](const Natural& a, const Natural& b) {
        return divisor.Divide(a * b).remainder;
    };
    const int lengthBits = std::bit_width(static_cast<uint64_t>(exponent.BitLength()));
    const int windowBits = std::clamp(lengthBits / 2, 1, kMaxWindowBits);

    // Entry k holds base^(2k + 1), so an odd window w is found at w / 2.
    std::vector<Natural> oddPowers{base % modulus};
    const Natural square = times(oddPowers[0], oddPowers[0]);
    while (oddPowers.size() < size_t{1} << (windowBits - 1)) {
        oddPowers.push_back(times(oddPowers.back(), square));
    }

    // For modulus 1 this is 0, also when the exponent is 0.
    Natural power = Natural(1) % modulus;
    for (int64_t bit = exponent.BitLength() - 1; bit >= 0;) {
        HnCheckpoint();
        // A zero bit is a window of its own and costs just a squaring. From a set bit, the lower
        // end moves up past zeros: with three bits, 110 is taken as 11 and then 0.
        int64_t last = exponent.Bit(bit) ? std::max<int64_t>(bit - windowBits + 1, 0) : bit;
        while (last < bit && !exponent.Bit(last)) ++last;
        size_t window = 0;
        for (; bit >= last; --bit) {
            power = times(power, power);
            window = 2 * window + (exponent.Bit(bit) ? 1 : 0);
        }
        if (window != 0) power = times(power, oddPowers[window / 2]);
    }
    return power;
}

Natural HnFactorial(int32_t n, int step) {
    if (n < 2) return Natural(1);
    // Rounded up: 7 with step 2 has the 4 factors 7, 5, 3 and 1.
    const int64_t count = (int64_t{n} + step - 1) / step;
    // By Stirling's formula the factors average about n / e. For n = 2 the logarithm is negative,
    // hence the lower bound of 0.
    const double bitsPerFactor = std::max(std::log2(n / std::numbers::e), 0.0);
    RequireLimbs(static_cast<uint64_t>(bitsPerFactor * static_cast<double>(count) / kLimbBits));
    return ProductOfRun(n, count, step);
}

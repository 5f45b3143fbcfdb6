// One axis of a diagram: the range of values that it covers, and the round values marked on it.
#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

// The smallest and the largest of some finite values.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Include(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

struct Tick {
    double value;
    std::string label;
};

class Axis {
public:
    Axis() = default;

    // An empty or flat extent is widened. On a logarithmic axis the values are exponents of ten.
    Axis(Extent extent, bool logarithmic);

    // 0 at the low end, 1 at the high end.
    double FractionOf(double value) const { return (value / 2 - low_ / 2) / HalfSpan(); }
    double ValueAt(double fraction) const { return low_ * (1 - fraction) + high_ * fraction; }

    // Multiples of 1, 2 or 5 times a power of ten, with at most so many intervals on the axis.
    std::vector<Tick> Ticks(int intervals) const;

private:
    // The whole span may be too large for a double.
    double HalfSpan() const { return high_ / 2 - low_ / 2; }

    double low_ = 0;
    double high_ = 1;
    bool logarithmic_ = false;
};

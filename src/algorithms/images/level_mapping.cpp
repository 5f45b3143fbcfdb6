/*
 * Fits a scale to the values, or takes the given one, and then maps one number at a time to a
 * pixel level. The constructor surveys the values only when the scale is not fully given, and
 * leaves a factor, an offset and up to two logarithmic bands behind. LevelOf reads just these, so
 * it can be called in any order. At 8 bits it uses the factor and offset alone; the bands and the
 * logarithmic curves act on 16-bit levels.
 */
#include "algorithms/images/level_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTopLevel = 0xFFFF;
constexpr double kMiddleLevel = 0x8000;
constexpr double kTopByteLevel = 0xFF;

// An outlier is this many times the geometric mean.
constexpr double kOutlierRatio = 20;

// A band grows with the span of its outliers, to a quarter of the levels for ten decades.
double BandWidth(double start, double end) {
    // From 100 to 10000 are two decades, which give a fifth of kMaxWidth, about 3277 levels.
    // Without outliers, or without a typical magnitude to start from, the width is 0 and there is
    // no band.
    constexpr double kMaxWidth = 16383, kDecades = 10;
    return end > start && start > 0
               ? std::min(kMaxWidth, (std::log10(end) - std::log10(start)) / kDecades * kMaxWidth)
               : 0;
}

// Neither side may reach three times as far as the other: -1 to 2 passes, -1 to 4 does not.
bool IsNearlySymmetric(double bottom, double top) {
    constexpr double kMaxImbalance = 3;
    return bottom < 0 && top > 0 && top < -kMaxImbalance * bottom && -bottom < kMaxImbalance * top;
}

// The decimal logarithms of some magnitudes.
class Magnitudes {
public:
    void Add(double magnitude) {
        const double decades = std::log10(magnitude);
        ++count_;
        sum_ += decades;
        sumOfSquares_ += decades * decades;
    }

    // The geometric mean, moved by so many standard deviations. 0 if there are no magnitudes.
    double Typical(double deviations = 0) const {
        return count_ > 0 ? std::pow(10.0, sum_ / count_ + deviations * Deviation()) : 0;
    }

private:
    double Deviation() const {
        // Rounding can bring the spread of equal magnitudes slightly below 0, which the check
        // keeps away from the square root.
        const double spread = count_ * sumOfSquares_ - sum_ * sum_;
        return count_ > 1 && spread > 0 ? std::sqrt(spread / ((count_ - 1) * count_)) : 0;
    }

    double count_ = 0;
    double sum_ = 0;
    double sumOfSquares_ = 0;
};

}  // namespace

struct LevelMapping::Survey {
    // Infinities and NaN are skipped, as a single one would spoil the range and the sums. If
    // nothing finite is there, lowest stays above highest, which FitLinear takes as having no
    // range.
    explicit Survey(std::span<const double> values) {
        constexpr double kNearlyZero = 1e-20;
        for (const double x : values) {
            if (!std::isfinite(x)) continue;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            // Values near 0 still count for the range, but their logarithms would drag the
            // geometric mean far down.
            if (std::abs(x) > kNearlyZero) (x > 0 ? positive : negative).Add(std::abs(x));
        }
    }

    double lowest = HUGE_VAL;
    double highest = -HUGE_VAL;
    Magnitudes positive;
    Magnitudes negative;
};

// The gain is chosen so that Depth gives 0 at start and all the levels at end. With start 100, end
// 10000 and 200 levels, a magnitude of 1000 lies 100 levels deep.
LevelMapping::Band LevelMapping::Band::Make(double level, double start, double end, double levels) {
    return {level, start, levels / std::log(end / start)};
}

double LevelMapping::Band::Depth(double magnitude) const {
    return std::log(magnitude / start) * gain;
}

LevelMapping::LevelMapping(std::span<const double> values, int bits, const LevelOptions& options)
    : bits_(bits) {
    // A first number of 0 counts as missing, since it would be a factor that makes all levels
    // equal. A Range is taken as given in any case.
    const bool hasBoth = options.first.value_or(0) != 0 && options.second;
    if (hasBoth || options.mode == ScaleMode::Range) {
        UseGivenScale(options);
    } else if (options.curve == LevelCurve::Banded || options.curve == LevelCurve::Linear) {
        FitLinear(Survey(values), options);
    } else {
        FitLogarithmic(Survey(values), options.curve == LevelCurve::PositiveLogarithmic);
    }
}

void LevelMapping::UseGivenScale(const LevelOptions& options) {
    constexpr double kTolerance = 0.01;
    const double levels = 1 << bits_;
    const double first = options.first.value_or(0), second = options.second.value_or(0);
    if (options.mode == ScaleMode::Range) {
        // The order of the two ends does not matter. From -1 to 1 at 8 bits the offset is -1 and
        // the factor 128, so 0 gets level 128, and 1 would get 256 and is cut to 255.
        offset_ = std::min(first, second);
        factor_ = levels / std::abs(first - second);
    } else if (options.mode == ScaleMode::SymmetricRange && second == 0) {
        offset_ = -first;
        factor_ = levels / (2 * first);
    } else {
        offset_ = second;
        factor_ = first;
    }
    symmetric_ = std::abs(2 * offset_ + levels / factor_) < kTolerance;
    if (options.mode == ScaleMode::ScaledOffset) offset_ *= factor_;
}

void LevelMapping::FitLinear(const Survey& survey, const LevelOptions& options) {
    double bottom = survey.lowest, top = survey.highest;
    double upperWidth = 0, lowerWidth = 0;
    if (options.curve == LevelCurve::Banded) {
        const double usualTop = kOutlierRatio * survey.positive.Typical();
        const double usualDepth = kOutlierRatio * survey.negative.Typical();
        upperWidth = BandWidth(usualTop, top);
        lowerWidth = BandWidth(usualDepth, -bottom);
        // The linear part then ends at twenty times the typical magnitude, and the band takes in
        // what lies beyond.
        if (upperWidth > 0) top = usualTop;
        if (lowerWidth > 0) bottom = -usualDepth;
    }
    if (options.centresZero && IsNearlySymmetric(bottom, top)) {
        top = std::max(top, -bottom);
        bottom = -top;
    }

    const bool scalesOffset = options.mode == ScaleMode::ScaledOffset;
    // Empty input or equal values give no span to divide by. The factor then stays 1 and the
    // offset is 0 unless a second number is given.
    offset_ = options.second.value_or(bottom < top ? bottom : 0);
    if (bottom < top) {
        const double span = top - (scalesOffset ? bottom : offset_);
        // At 16 bits the top value comes out at 65536, and LevelOf cuts it to 65535.
        const double fitting = (bits_ == 8 ? kTopByteLevel : kTopLevel + 1) / span;
        factor_ = options.first.value_or(0) != 0 ? *options.first : fitting;
        symmetric_ = top == -bottom;
    }
    if (scalesOffset) offset_ *= factor_;

    // A band that would begin on the wrong side of 0 is left out: its values are cut off instead.
    constexpr double kMaxBandEnd = 1e40;
    // This is the level of 0. A level minus this is the value times the factor, the unit in which
    // a band's start and end are measured.
    const double zero = -offset_ * factor_;
    const auto band = [&](double level, double start, double end, double width) {
        // A start that is not positive has no logarithm. The empty band has a gain of 0, by which
        // BandedLevel knows to leave it out.
        const bool fits = width >= 1 && start > 0;
        return fits ? Band::Make(level, start, std::min(end, kMaxBandEnd) * factor_, width)
                    : Band{};
    };
    upperWidth = std::trunc(upperWidth);
    upper_ =
        band(kTopLevel - upperWidth, kTopLevel - upperWidth - zero, survey.highest, upperWidth);
    lower_ = band(lowerWidth, zero - lowerWidth, -survey.lowest, lowerWidth);
}

// The whole scale is one band, or two, around the typical magnitude.
void LevelMapping::FitLogarithmic(const Survey& survey, bool positiveOnly) {
    constexpr double kDeviations = 1.5;
    const double largest = positiveOnly ? survey.highest : std::max(survey.highest, -survey.lowest);
    const double end = std::min(survey.positive.Typical(kDeviations), largest);
    // Both ends lie 1.5 standard deviations from the geometric mean of the positive values, but
    // not outside what occurs.
    const double start = std::max(survey.positive.Typical(-kDeviations), survey.lowest);
    const double centre = positiveOnly ? 0 : kMiddleLevel;
    upper_ = Band::Make(centre, start, end, kTopLevel - centre);
    symmetric_ = !positiveOnly && start > 0;
    logarithmic_ = true;
}

double LevelMapping::BandedLevel(double level) const {
    // Adding the offset back gives x times the factor, as the bands expect.
    const double scaled = level + offset_ * factor_;
    if (upper_.gain > 0 && level > upper_.level) return upper_.level + upper_.Depth(scaled);
    if (lower_.gain > 0 && level < lower_.level) return lower_.level - lower_.Depth(-scaled);
    return level;
}

double LevelMapping::LogarithmicLevel(double x) const {
    // Magnitudes up to the start all fall on the centre level. With start 1, end 100 and centre
    // 32768, 10 gets level 49151 and -10 gets 16384.
    const double depth = std::abs(x) > upper_.start ? upper_.Depth(std::abs(x)) : 0;
    return x > 0 ? upper_.level + depth : upper_.level - depth;
}

uint16_t LevelMapping::LevelOf(double x) const {
    const double highest = bits_ == 8 ? kTopByteLevel : kTopLevel;
    double level = std::isfinite(x) ? (x - offset_) * factor_ : highest;
    if (bits_ != 8 && std::isfinite(x)) {
        level = logarithmic_ ? LogarithmicLevel(x) : BandedLevel(level);
    }
    // Cutting to the highest level comes before the cast, so the result fits. Negative levels and
    // NaN fail the comparison and become 0.
    return level > 0 ? static_cast<uint16_t>(std::min(level, highest)) : 0;
}

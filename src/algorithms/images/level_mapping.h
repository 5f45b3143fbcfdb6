// Turns the numbers of a picture into the levels of 8-bit or 16-bit pixels.
//
// Left to itself the mapping spreads the finite values over all levels. A few outliers would then
// leave the rest of the picture flat, so values far above the typical magnitude are squeezed into a
// logarithmic band at the end of the scale.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

enum class LevelCurve {
    Banded,
    Linear,
    Logarithmic,  // By magnitude, to both sides of the middle level.
    PositiveLogarithmic,
};

// What the two numbers of a scale mean.
enum class ScaleMode {
    FactorAndOffset,  // level = (x - second) * first
    ScaledOffset,     // The same, with the second multiplied by the first.
    Range,            // From one to the other.
    SymmetricRange,   // From -first to first, if the second is 0.
};

struct LevelOptions {
    LevelCurve curve = LevelCurve::Banded;
    ScaleMode mode = ScaleMode::FactorAndOffset;

    // What is missing is taken from the values.
    std::optional<double> first;
    std::optional<double> second;

    // Puts 0 in the middle if the values reach about equally far to both sides.
    bool centresZero = false;
};

class LevelMapping {
public:
    LevelMapping(std::span<const double> values, int bits, const LevelOptions& options);

    // Whether 0 gets the middle level.
    bool IsSymmetric() const { return symmetric_; }

    // What is not finite gets the highest level.
    uint16_t LevelOf(double x) const;

private:
    struct Survey;

    // The logarithmic end of the scale, in magnitudes times the factor.
    struct Band {
        double level = 0;  // Where it begins.
        double start = 0;
        double gain = 0;  // Levels for each factor of e. 0 if there is no band.

        static Band Make(double level, double start, double end, double levels);
        double Depth(double magnitude) const;
    };

    void UseGivenScale(const LevelOptions& options);
    void FitLinear(const Survey& survey, const LevelOptions& options);
    void FitLogarithmic(const Survey& survey, bool positiveOnly);
    double BandedLevel(double level) const;
    double LogarithmicLevel(double x) const;

    int bits_;
    double factor_ = 1;
    double offset_ = 0;
    bool symmetric_ = false;
    bool logarithmic_ = false;
    Band upper_;
    Band lower_;
};

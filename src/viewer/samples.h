// The values of a curve, taken from a caller's vector of any element type.
#pragma once

#include <vector>

#include "viewer/exports.h"

using Samples = std::vector<double>;

// `gap` bytes are passed over behind each element.
Samples ReadSamples(const void* data, size_t count, SampleType type, size_t gap);

// Values that are not positive become gaps in the curve.
void TakeLogarithms(Samples& samples);

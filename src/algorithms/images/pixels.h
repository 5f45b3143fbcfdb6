// Fills the pixels of an image from the elements of a vector.
#pragma once

#include <array>

#include "algorithms/functions/complex.h"
#include "algorithms/images/level_mapping.h"
#include "algorithms/vectors/element_span.h"

// Top row first. A pixel has 8, 16 or 24 bits; the bytes of the last are blue, green and red.
struct PixelBuffer {
    uint8_t* pixels;
    int64_t width;
    int64_t height;
    int bits;
    int64_t rowBytes;
};

using TrueColour = std::array<uint8_t, 3>;

// The hue runs from 0 up to 6, the others from 0 to 1.
TrueColour HsvToRgb(double hue, double saturation, double value);

// The hue shows the argument. From 0 to infinity the colour goes from nearly black to white.
TrueColour ColourOfComplex(Complex z);

struct PixelOptions {
    LevelOptions levels;         // For doubles at 8 or 16 bits.
    bool highByteFirst = false;  // For doubles at 24 bits.
};

// Writes a pixel for each element, as far as both last. Complex elements need 24 bits; there, bytes
// go three to a pixel. Answers whether 0 has got the middle level.
bool FillPixels(const PixelBuffer& buffer, ElementView elements, const PixelOptions& options);

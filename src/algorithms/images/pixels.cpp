/*
 * Turns vector elements into pixels by one of four routes that FillPixels picks from the element
 * type and the pixel size. Complex numbers become colours, integers are copied or converted,
 * doubles at 24 bits are unpacked as colours, and other doubles go through a LevelMapping. All
 * routes write through ForEachRow, so they share its limits: pixels without an element and the
 * padding at the end of a row keep their contents.
 */
#include "algorithms/images/pixels.h"

#include <cstring>
#include <numbers>

#include "algorithms/vectors/conversion.h"

namespace {

constexpr int kHueSectors = 6;

// Calls write(pixels, index of the first, count) for the rows that `count` pixels reach.
void ForEachRow(const PixelBuffer& buffer, int64_t count, auto write) {
    // With rows of 4 pixels and a count of 6, the first row gets 4, the second gets 2 and later
    // rows are not touched.
    for (int64_t row = 0; row < buffer.height && row * buffer.width < count; ++row) {
        const int64_t first = row * buffer.width;
        write(buffer.pixels + row * buffer.rowBytes, first, std::min(buffer.width, count - first));
    }
}

template <typename T>
void Paint(const PixelBuffer& buffer, std::span<const T> values, auto pixelOf) {
    ForEachRow(buffer, values.size(), [&](uint8_t* to, int64_t first, int64_t count) {
        for (const T& value : values.subspan(first, count)) {
            const auto pixel = pixelOf(value);
            // Copying bytes makes no demand on the alignment of the row, and the step follows from
            // the pixel type.
            std::memcpy(to, &pixel, sizeof pixel);
            to += sizeof pixel;
        }
    });
}

bool PaintLevels(const PixelBuffer& buffer, std::span<const double> values,
                 const LevelOptions& options) {
    const LevelMapping mapping(values, buffer.bits, options);
    if (buffer.bits == 8) {
        // The mapping is built for the same number of bits, so its levels end at 255 and the cast
        // loses nothing.
        Paint(buffer, values, [&](double x) { return static_cast<uint8_t>(mapping.LevelOf(x)); });
    } else {
        Paint(buffer, values, [&](double x) { return mapping.LevelOf(x); });
    }
    return mapping.IsSymmetric();
}

TrueColour UnpackColour(double packed, bool highByteFirst) {
    const int64_t word = TruncToInt64(packed);
    const uint8_t low = word, middle = word >> 8, high = word >> 16;
    // 0x123456 gives blue 0x56, green 0x34 and red 0x12, or the reverse with the high byte first.
    return highByteFirst ? TrueColour{high, middle, low} : TrueColour{low, middle, high};
}

// Elements that are pixels already are copied as they are, so signed words keep their bits.
void ConvertIntegers(const PixelBuffer& buffer, ElementView elements) {
    const ElemType pixel = buffer.bits == 8    ? ElemType::UInt8
                           : buffer.bits == 16 ? ElemType::UInt16
                                               : kThreeBytes;
    Conversion conversion{pixel, elements.type};
    if ((pixel == ElemType::UInt16 && elements.type == ElemType::Int16) ||
        (pixel == kThreeBytes && elements.type == ElemType::UInt8)) {
        // Source and target being the same makes it a plain copy. For bytes at 24 bits it also
        // makes a source step three elements long, so 7 bytes give 2 pixels and the last byte is
        // dropped.
        conversion.source = pixel;
    }
    const uint64_t step = conversion.SourceBytes(1);
    ForEachRow(buffer, elements.Bytes().size() / step, [&](uint8_t* to, int64_t first, int64_t n) {
        MemCopyConv(to, elements.data + first * step, n, conversion);
    });
}

}  // namespace

TrueColour HsvToRgb(double hue, double saturation, double value) {
    const int sector = TruncToInt(hue);
    const double rest = hue - sector;
    const auto paled = [&](double share) {
        return static_cast<uint8_t>(TruncToInt(value * (1 - saturation * share) * UINT8_MAX));
    };
    const uint8_t full = paled(0), least = paled(1), falling = paled(rest),
                  rising = paled(1 - rest);
    // One row for each sector, as blue, green and red. A hue of 0.5 at full saturation and value
    // lies in the first, between red and yellow: {0, 127, 255}.
    const TrueColour colours[kHueSectors] = {{least, rising, full}, {least, full, falling},
                                             {rising, full, least}, {full, falling, least},
                                             {full, least, rising}, {falling, least, full}};
    return colours[std::clamp(sector, 0, kHueSectors - 1)];
}

TrueColour ColourOfComplex(Complex z) {
    constexpr double kPaling = 0.3, kBrightening = 5, kDarkest = 1.1;
    const double magnitude = std::sqrt(ComplexNorm(z));
    // Infinite and undefined magnitudes are shown white, before they can reach the logarithm and
    // the hue.
    if (!std::isfinite(magnitude)) return HsvToRgb(0, 0, 1);
    const double size = std::log(magnitude + 1);
    double hue = std::atan2(z.im, z.re) * (kHueSectors / 2) / std::numbers::pi;
    if (hue < 0) hue += kHueSectors;
    // A tiny negative hue plus 6 can round to exactly 6, which is the same red as 0. At z = 0 the
    // value is 1 - 1 / 1.1, so the pixel is a dark red of 23.
    return HsvToRgb(hue < kHueSectors ? hue : 0, 1 / (kPaling * size + 1),
                    1 - 1 / (kBrightening * size + kDarkest));
}

bool FillPixels(const PixelBuffer& buffer, ElementView elements, const PixelOptions& options) {
    if (elements.type == ElemType::ComplexMatrix) {
        // Two doubles make one complex number.
        elements.count /= 2;
        Paint(buffer, elements.As<Complex>(), ColourOfComplex);
    } else if (!HoldsDoubles(elements.type)) {
        ConvertIntegers(buffer, elements);
    } else if (buffer.bits == 24) {
        Paint(buffer, elements.As<double>(),
              [&](double x) { return UnpackColour(x, options.highByteFirst); });
    } else {
        // Elements beyond the last pixel are dropped first, so that they have no influence on the
        // fitted scale.
        elements.count = std::min(elements.count, buffer.width * buffer.height);
        return PaintLevels(buffer, elements.As<double>(), options.levels);
    }
    return false;
}

/*
 * Copies raw numbers of several types into doubles, and takes logarithms of such copies.
 */
#include "viewer/samples.h"

#include <cmath>

#include "base/bytes.h"

namespace {

template <typename Element>
Samples Read(const void* data, size_t count, size_t gap) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    Samples samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The gap follows each element: uint16_t with a gap of 2 is read at bytes 0, 4, 8. An odd
        // gap gives odd addresses, hence the unaligned load.
        samples[i] =
            static_cast<double>(LoadUnaligned<Element>(bytes + i * (sizeof(Element) + gap)));
    }
    return samples;
}

}  // namespace

Samples ReadSamples(const void* data, size_t count, SampleType type, size_t gap) {
    switch (type) {
        case SampleType::F64: return Read<double>(data, count, gap);
        case SampleType::U8: return Read<uint8_t>(data, count, gap);
        case SampleType::U16: return Read<uint16_t>(data, count, gap);
        case SampleType::I16: return Read<int16_t>(data, count, gap);
        case SampleType::I32: return Read<int32_t>(data, count, gap);
        case SampleType::F32: return Read<float>(data, count, gap);
        case SampleType::U32: return Read<uint32_t>(data, count, gap);
        case SampleType::I64: return Read<int64_t>(data, count, gap);
    }
    return {};
}

void TakeLogarithms(Samples& samples) {
    // 1000 becomes 3. Zero, negative values and NAN become NAN rather than being removed, so the
    // samples keep their indices and still pair up with the other axis.
    for (double& sample : samples) sample = sample > 0 ? std::log10(sample) : NAN;
}

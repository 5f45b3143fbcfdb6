#include "algorithms/hn/layout.h"

#include <algorithm>

#include "base/bytes.h"

HnNumber LoadHnNumber(std::span<const uint32_t> words) {
    if (std::ssize(words) < sthnnum::kHeaderWords) return {};
    const auto header = LoadUnaligned<sthnnum>(words.data());
    const auto room = words.subspan(sthnnum::kHeaderWords);
    const auto limbs = room.first(std::min<size_t>(header.count, room.size()));
    return {Natural(limbs), header.exponent, header.negative != 0};
}

void StoreHnNumber(const HnNumber& x, std::span<uint32_t> words) {
    StoreUnaligned(words.data(), sthnnum{static_cast<uint32_t>(x.Count()), x.negative, x.exponent});
    const auto spare = std::ranges::copy(x.mantissa.Limbs(), &words[sthnnum::kHeaderWords]).out;
    *spare = 0;
}

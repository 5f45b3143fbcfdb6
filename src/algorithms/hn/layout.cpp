/*
 * Converts between HnNumber and its stored form, a header followed by the limbs from the lowest
 * up. Both readers use LoadTopLimbs, which bounds the stored count by the words present.
 */
#include "algorithms/hn/layout.h"

#include <algorithm>

#include "base/bytes.h"

namespace {

HnNumber LoadTopLimbs(std::span<const uint32_t> words, size_t wanted) {
    if (std::ssize(words) < HnStoredHeader::kHeaderWords) return {};
    const auto header = LoadUnaligned<HnStoredHeader>(words.data());
    if (header.exponent >= HnNumber::kNaNExponent)
        return {{}, header.exponent, header.negative != 0};

    const LimbView room = words.subspan(HnStoredHeader::kHeaderWords);
    size_t count = std::min<size_t>(header.count, room.size());
    while (count > 0 && room[count - 1] == 0) --count;
    // Dropped low limbs are made up for in the exponent: ten limbs at exponent -10 with 3 wanted
    // become three at -3.
    const int64_t skipped = count - std::min(count, wanted);
    return HnNumber::Make(Natural(room.first(count).subspan(skipped)), header.exponent + skipped,
                          header.negative != 0);
}

}  // namespace

HnNumber LoadHnNumber(std::span<const uint32_t> words) { return LoadTopLimbs(words, words.size()); }

R80 StoredHnToR80(std::span<const uint32_t> words) {
    constexpr size_t kLimbsOf64Bits = 3;  // The top one may hold a single bit.
    return HnToR80(LoadTopLimbs(words, kLimbsOf64Bits));
}

// The words must have room for the header, the limbs and one zero limb behind them.
void StoreHnNumber(const HnNumber& x, std::span<uint32_t> words) {
    StoreUnaligned(words.data(),
                   HnStoredHeader{static_cast<uint32_t>(x.Count()), x.negative, x.exponent});
    const auto spare =
        std::ranges::copy(x.mantissa.Limbs(), &words[HnStoredHeader::kHeaderWords]).out;
    *spare = 0;
}

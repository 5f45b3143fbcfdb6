#include "interp/values/hn_block.h"

#include <algorithm>
#include <cmath>

std::span<const uint32_t> HnWords(const VectorBlock& block) {
    return {block.Data<uint32_t>(), static_cast<size_t>(block.DataCapacity()) / sizeof(uint32_t)};
}

int64_t HnBlockResolution(const VectorBlock& block) {
    if (!block.flags.Has(VectFlag::HasResolution)) return kExact;
    return std::clamp<int64_t>(block.rows, kExact, INT32_MAX);
}

void SetHnBlockResolution(VectorBlock& block, int64_t resolution) {
    block.rows = resolution;
    block.flags.Set(VectFlag::HasResolution, resolution != kExact);
}

HnValue LoadHnValue(const VectorBlock& block) {
    return {.number = LoadHnNumber(HnWords(block)),
            .resolution = HnBlockResolution(block),
            .integerQuotient = block.flags.Has(VectFlag::IntegerQuotient),
            .secondSquareRoot = block.blockFlags.Has(BlockFlag::SecondSqrtMethod)};
}

void StoreHnValue(const HnValue& value, VectorBlock& block) {
    StoreHnNumber(value.number, block.Elements<uint32_t>());
    SetHnBlockResolution(block, value.resolution);
    block.flags.Set(VectFlag::IntegerQuotient, value.integerQuotient);
    block.blockFlags.Set(BlockFlag::SecondSqrtMethod, value.secondSquareRoot);
}

Error StoreHnNumber(const HnNumber& number, VectorBlock*& holder) {
    if (Failed(VectAlloc(holder, HnStoredWords(number), ElemType::Hn, VectOption::Keep))) {
        return Error::OutOfMemory;
    }
    // Limbs that HnSet "Size" uncovers later are to be zero.
    std::fill_n(holder->Data(), holder->DataCapacity(), 0);
    StoreHnNumber(number, holder->Elements<uint32_t>());
    return Error::None;
}

void HnToDouble(Value& operand) {
    const R80 value = StoredHnToR80(HnWords(*operand.block));
    operand.re = static_cast<double>(value);
    operand.ext = std::isfinite(value) ? PackR80(value) : PackedR80();
}

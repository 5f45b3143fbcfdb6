#include "numeric/destinations.h"

#include "platform/memory/address_probe.h"

namespace {

void FitShape(VectorBlock& block) {
    const bool hasMatrixType = block.elemType == ElemType::RealMatrix || block.IsComplex();
    if (!hasMatrixType && !block.IsMatrix()) return;
    const int64_t elements = block.IsComplex() ? block.count / 2 : block.count;
    if (block.rows > 0 && block.cols > 0 && block.rows <= elements / block.cols) return;
    block.flags.Set(VectFlag::Matrix);
    block.cols = elements;
    block.rows = 1;
}

}  // namespace

Error ResizeVector(VectorBlock*& holder, int64_t count, ElemType type) {
    if (Failed(VectAlloc(holder, count, type, VectOption::Keep | VectOption::ZeroGrowth))) {
        return Error::CannotCreateVector;
    }
    FitShape(*holder);
    return Error::None;
}

std::optional<ByteSpan> CheckWritable(void* address, int64_t size) {
    if (!address || size < 0) return std::nullopt;
    const VectorBlock* vector = VectorWithDataAt(address);
    if ((vector && vector->bytesUsed < size) || !IsWritable(address, size)) return std::nullopt;
    return ByteSpan(static_cast<uint8_t*>(address), size);
}

std::optional<ByteSpan> CheckWritable(const Invocation& invocation, int k, int64_t size) {
    return invocation.WritableBytes(k, size) ? CheckWritable(invocation.Address(k), size)
                                             : std::nullopt;
}

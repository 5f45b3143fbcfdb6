#include "services/ipc/rpc/rpc_values.h"

#include <algorithm>

#include "algorithms/hn/layout.h"

namespace {

int32_t SizeResult(int64_t size, bool fits) {
    const auto result =
        static_cast<uint32_t>(std::min<int64_t>(size, INT32_MAX + int64_t{kRpcLowestFailure}));
    return static_cast<int32_t>(fits ? result : result | kRpcDoesNotFit);
}

// A macro can write anything into the header of its own block.
int64_t SoundBytesUsed(const VectorBlock& block) {
    return std::clamp<int64_t>(block.bytesUsed, 0, block.DataCapacity());
}

bool HoldsItsShape(const VectorBlock& header) {
    if (header.cols < 0 || header.rows < 0) return false;
    if (!header.IsMatrix() && header.elemType != ElemType::RealMatrix && !header.IsComplex()) {
        return true;
    }
    const int64_t elements = header.IsComplex() ? header.count / 2 : header.count;
    return header.cols == 0 || header.rows <= elements / header.cols;
}

bool HoldsItsLimbs(const VectorBlock& header, ByteView data) {
    return header.count >= HnStoredHeader::kHeaderWords &&
           LoadUnaligned<HnStoredHeader>(data.data()).count <=
               header.count - HnStoredHeader::kHeaderWords;
}

bool Describes(const VectorBlock& header, ByteView data) {
    return IsKnownElemType(header.elemType) && header.elemTypeHigh == 0 && header.count >= 0 &&
           header.count <= kMaxVectorCount && header.bytesUsed == std::ssize(data) &&
           header.bytesUsed == header.count * VectElemSize(header.elemType) &&
           HoldsItsShape(header) && (!header.IsHn() || HoldsItsLimbs(header, data));
}

// What tells of the block's own memory is never taken from the peer.
bool OverwriteBlock(VectorBlock& block, ByteView bytes) {
    if (bytes.size() < sizeof(VectorBlock)) return false;
    const auto header = LoadUnaligned<VectorBlock>(bytes.data());
    const ByteView data = bytes.subspan(sizeof(VectorBlock));
    if (!Describes(header, data)) return false;

    const bool isLocked = block.flags.Has(VectFlag::LockedPages);
    block.CopyShapeFrom(header);
    block.flags.Set(VectFlag::LockedPages, isLocked);
    block.elemType = header.elemType;
    block.count = header.count;
    block.bytesUsed = header.bytesUsed;
    block.bytesAlloc = block.BlockSize() | (header.bytesAlloc & VectorBlock::kPlaceholderBit);
    std::fill(std::ranges::copy(data, block.Data()).out, block.Data() + block.DataCapacity(), 0);
    return true;
}

}  // namespace

RpcBytes NumberToWire(double number) { return ToRpcBytes(BytesOf(number)); }

RpcBytes TextToWire(const char* text) { return {text, text + std::strlen(text) + 1}; }

RpcBytes BlockToWire(const VectorBlock& block) {
    return {reinterpret_cast<const uint8_t*>(&block), block.Data() + SoundBytesUsed(block)};
}

RpcReply ReadRpcValue(VarRef variable, int32_t capacity) {
    const auto reply = [capacity](int64_t size, int64_t extra, const auto& toWire) {
        const bool fits = size + extra <= capacity;
        return RpcReply{SizeResult(size, fits), fits ? toWire() : RpcBytes()};
    };
    if (const VectorBlock* block = variable.Vector()) {
        return reply(SoundBytesUsed(*block), sizeof(VectorBlock),
                     [&] { return BlockToWire(*block); });
    }
    if (variable.Kind() == VarKind::String) {
        const std::string text(variable.Text(), variable.Length());
        return reply(text.size(), 1, [&] { return TextToWire(text.c_str()); });
    }
    if (variable.Kind() != VarKind::Number) return {};
    return reply(sizeof(double), 0, [&] { return NumberToWire(variable.GetNumber()); });
}

int32_t RpcRoom(VarRef variable) {
    if (const VectorBlock* block = variable.Vector()) {
        return static_cast<int32_t>(
            std::min<int64_t>(block->BlockSize() - kVectorSlack, INT32_MAX));
    }
    return static_cast<int32_t>(variable.HasText() ? variable.Capacity() + 1 : sizeof(double));
}

int32_t WriteRpcValue(VarRef variable, ByteView bytes) {
    const bool fits = std::ssize(bytes) <= RpcRoom(variable);
    if (VectorBlock* block = variable.Vector()) {
        if (fits && !OverwriteBlock(*block, bytes)) return kRpcRefused;
        return SizeResult(block->BlockSize(), fits);
    }
    if (variable.Kind() == VarKind::String) {
        if (fits) {
            std::ranges::copy(bytes, variable.Text());
            variable.SetLength(bytes.size());
        }
        return SizeResult(variable.Capacity(), fits);
    }
    if (variable.Kind() != VarKind::Number) return 0;
    const bool isWhole = bytes.size() >= sizeof(double);
    if (isWhole) variable.SetNumber(LoadUnaligned<double>(bytes.data()));
    return SizeResult(sizeof(double), isWhole);
}

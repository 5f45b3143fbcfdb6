// VectZip and VectUnzip.

#include <algorithm>

#include "algorithms/gzip/gzip.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/memory/address_probe.h"
#include "services/builtins.h"

namespace {

// Both built-ins begin with the source and end with [target, byte count, source offset, target
// offset].
class Transfer {
public:
    Transfer(Invocation& invocation, int targetParameter)
        : call_(invocation),
          target_(targetParameter),
          count_(invocation.Int64(target_ + 1)),
          sourceOffset_(invocation.Int64(target_ + 2)),
          targetOffset_(invocation.Int64(target_ + 3)) {}

    Error FindSource(ByteView& source) const {
        const VectorBlock* const vector = call_.Vector(0);
        const bool noTarget = call_.IsNumber(target_) && call_.Number(target_) == 0;
        const bool usable =
            call_.IsVector(target_) ? vector || call_.IsNumber(0) : vector && noTarget;
        if (!usable) return Error::WrongParameterType;
        if (count_ < 0 || sourceOffset_ < 0 || targetOffset_ < 0) return Error::BadParameters;

        if (!vector) {
            const auto* start = reinterpret_cast<const uint8_t*>(call_.Int64(0) + sourceOffset_);
            if (!IsReadable(start, count_)) return Error::BadParameters;
            source = ByteView(start, count_);
            return Error::None;
        }
        source = vector->IsPlaceholder() ? ByteView() : vector->Bytes();
        if (sourceOffset_ > std::ssize(source)) return Error::BadParameters;
        source = source.subspan(sourceOffset_);
        if (count_ > 0 && count_ < std::ssize(source)) source = source.first(count_);
        return Error::None;
    }

    // No result leaves the target as it is. Otherwise it keeps what lies before the offset.
    Error Store(ByteView result) {
        if (result.empty()) return Error::None;
        if (targetOffset_ > kMaxVectorCount) return Error::CannotCreateVector;
        VectorBlock*& vector = call_.Holder(call_.IsVector(target_) ? target_ : 0);
        const ByteView old = vector->Bytes();
        const std::vector<uint8_t> kept(old.begin(),
                                        old.begin() + std::min(targetOffset_, std::ssize(old)));

        RETURN_IF_FAILED(VectAlloc(vector, targetOffset_ + result.size(), ElemType::UInt8));
        std::ranges::copy(kept, vector->Data());
        std::ranges::copy(result, vector->Data() + targetOffset_);
        vector->flags.Clear(VectFlag::Matrix | VectFlag::HasResolution);
        vector->cols = vector->IsBigString() ? StrLenLimit(vector->Data<char>(), vector->count) : 0;
        vector->rows = 0;
        return Error::None;
    }

private:
    Invocation& call_;
    int target_;
    int64_t count_, sourceOffset_, targetOffset_;
};

void PublishOutcome(ResultCells& cells, std::string_view message) {
    cells.oleError = !message.empty();
    cells.SetStrResult(message);
}

// A small number in place of the name leaves it out.
std::optional<std::string_view> MemberName(const Invocation& invocation) {
    constexpr uintptr_t kLowestAddress = 4096;
    if (reinterpret_cast<uintptr_t>(invocation.Address(1)) < kLowestAddress) return "";
    return ReadableText(invocation.Address(1), INT32_MAX);
}

// VectZip source [, name, time, level, target, byte count, source offset, target offset]
Error VectZip(Invocation& invocation) {
    Transfer transfer(invocation, 4);
    ByteView source;
    RETURN_IF_FAILED(transfer.FindSource(source));
    const auto name = MemberName(invocation);
    if (!name) return Error::BadParameters;
    if (source.empty()) return Error::None;

    const auto member = GzipBuffer(
        source, {.level = invocation.Int(3), .name = *name, .time = invocation.Int64(2)});
    PublishOutcome(invocation.Cells(), {});
    return transfer.Store(member);
}

// VectUnzip source [, target, byte count, source offset, target offset]
Error VectUnzip(Invocation& invocation) {
    Transfer transfer(invocation, 1);
    ByteView source;
    RETURN_IF_FAILED(transfer.FindSource(source));
    if (source.empty()) return Error::None;

    const GunzipResult result = GunzipBuffer(source);
    PublishOutcome(invocation.Cells(), result.message);
    return transfer.Store(result.bytes);
}

constexpr Builtin kCompressionBuiltins[] = {
    {Command::VectUnzip, VectUnzip},
    {Command::VectZip, VectZip},
};

}  // namespace

void RegisterCompressionBuiltins() { RegisterBuiltins(kCompressionBuiltins); }

#include "algorithms/vectors/rearrange.h"

#include "base/memory_blocks.h"

Error RunCopy::PlanSource(const RunRequest& request, int64_t sourceBytes) {
    sourceGap_ = request.sourceGap;
    sourceOffset_ = request.sourceUnit * request.sourceStart;
    const int64_t step = length_ + sourceGap_;
    if (step < 0 && sourceOffset_ >= sourceBytes) sourceOffset_ = sourceBytes - request.sourceUnit;

    const int64_t behindFirstRun = sourceBytes - sourceOffset_ - length_;
    if (sourceOffset_ < 0 || behindFirstRun < 0) return Error::BadParameters;
    if (step == 0) {
        runs_ = request.limit;
        return runs_ > 0 ? Error::None : Error::BadParameters;
    }
    runs_ = 1 + (step > 0 ? behindFirstRun : -sourceOffset_) / step;
    if (request.limit != 0) runs_ = std::clamp<int64_t>(request.limit, 0, runs_);
    return Error::None;
}

Error RunCopy::Plan(const RunRequest& request, int64_t sourceBytes) {
    if (request.destinationStart < 0 || request.sourceStart < 0) return Error::NegativeParameter;
    length_ = request.length > 0 ? request.length : request.sourceUnit;
    RETURN_IF_FAILED(PlanSource(request, sourceBytes));
    if (runs_ == 0) return Error::None;

    // Runs that touch in the source never overlap in the destination.
    destinationGap_ =
        sourceGap_ == 0 ? std::max(request.destinationGap, 0) : request.destinationGap;
    destinationOffset_ = request.destinationUnit * request.destinationStart;
    const double lastOffset = destinationOffset_ + (runs_ - 1.0) * (length_ + destinationGap_);
    if (lastOffset < 0) return Error::BadParameters;
    if (lastOffset > kTwoPow52) return Error::CannotCreateVector;
    destinationBytes_ = std::max(destinationOffset_, TruncToInt64(lastOffset)) + length_;
    return Error::None;
}

void RunCopy::Run(ByteSpan destination, ByteView source) const {
    if (runs_ == 0) return;
    uint8_t* const to = &destination[destinationOffset_];
    const uint8_t* const from = &source[sourceOffset_];
    if (sourceGap_ == 0 && destinationGap_ == 0) {
        std::memmove(to, from, runs_ * length_);
    } else {
        CopyBlocksStrided(to, from, destinationGap_, sourceGap_, length_, runs_);
    }
}

template <typename Visit>
void Permutation::ForEachMove(ElementView index, Visit visit) const {
    const int64_t stride = std::max<int64_t>(request_.blockStride, block_);
    for (int64_t repeat = 0; repeat < request_.repeats && block_ > 0; ++repeat) {
        const int64_t base = request_.sourceOffset + repeat * request_.sourceStep;
        for (int64_t k = 0; k < block_; ++k) {
            const int64_t from = base + TruncToInt64(index.Get(k));
            const int64_t to = request_.destinationStart + repeat * stride + k;
            if (from >= 0 && from < sourceCount_) visit(to, from);
        }
    }
}

Error Permutation::Plan(const PermutationRequest& request, int64_t sourceCount, ElementView index) {
    request_ = request;
    request_.repeats = std::max(request.repeats, 1);
    sourceCount_ = sourceCount;
    block_ = index.EndOfRange(0, request.blockStride);

    const int64_t reach = int64_t{request_.repeats} * request.sourceStep + request.sourceOffset;
    if (reach > sourceCount || request.destinationStart < 0) return Error::BadParameters;
    if (PackedCount() > INT32_MAX) return Error::CannotCreateVector;
    ForEachMove(index, [&](int64_t to, int64_t) { written_ = to + 1; });
    return Error::None;
}

void Permutation::Run(ElementSpan destination, ElementView source, ElementView index) const {
    if (destination.type != source.type) {
        ForEachMove(index,
                    [&](int64_t to, int64_t from) { destination.Set(to, source.Get(from)); });
        return;
    }
    DispatchElemType(source.type, [&]<typename T>() {
        // An index that is the destination itself changes on the way, and may then leave the plan.
        ForEachMove(index, [&](int64_t to, int64_t from) {
            if (destination.Contains(to)) destination.As<T>()[to] = source.As<T>()[from];
        });
    });
}

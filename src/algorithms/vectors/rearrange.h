// Copying between vectors with gaps (VectShift) or through an index (VectPermutate).
//
// Both work in two steps: a plan checks the macro's numbers and says how large the destination has
// to be, and once it is that large the plan is carried out.
#pragma once

#include "algorithms/vectors/element_span.h"
#include "base/error.h"

// Everything is in bytes, except that the starts count in units.
struct RunRequest {
    int64_t destinationUnit = 1;
    int64_t sourceUnit = 1;
    int32_t destinationStart = 0;
    int32_t sourceStart = 0;
    int32_t limit = 0;   // Of the runs; 0 means as many as the source has.
    int32_t length = 0;  // Of a run; not positive means one source unit.
    int32_t destinationGap = 0;
    int32_t sourceGap = 0;  // Below -length, the runs step backwards.
};

class RunCopy {
public:
    // Fails with NegativeParameter, BadParameters or CannotCreateVector.
    Error Plan(const RunRequest& request, int64_t sourceBytes);
    int64_t DestinationBytes() const { return destinationBytes_; }
    void Run(ByteSpan destination, ByteView source) const;

private:
    Error PlanSource(const RunRequest& request, int64_t sourceBytes);

    int64_t runs_ = 0;
    int64_t length_ = 0;
    int64_t sourceOffset_ = 0;
    int64_t sourceGap_ = 0;
    int64_t destinationOffset_ = 0;
    int64_t destinationGap_ = 0;
    int64_t destinationBytes_ = 0;
};

// The index picks one block of elements; each repeat picks the next one further on in the source.
struct PermutationRequest {
    int32_t repeats = 0;
    int32_t blockStride = 0;  // In the destination. A longer index is cut to it.
    int32_t sourceStep = 0;
    int32_t destinationStart = 0;
    int32_t sourceOffset = 0;
};

class Permutation {
public:
    // Fails with BadParameters or CannotCreateVector.
    Error Plan(const PermutationRequest& request, int64_t sourceCount, ElementView index);

    // The elements that the blocks need without gaps, and up to the last one that is written.
    int64_t PackedCount() const { return request_.destinationStart + request_.repeats * block_; }
    int64_t WrittenCount() const { return written_; }

    // Where the index points outside the source, the destination stays as it is.
    void Run(ElementSpan destination, ElementView source, ElementView index) const;

private:
    template <typename Visit>
    void ForEachMove(ElementView index, Visit visit) const;

    PermutationRequest request_;
    int64_t sourceCount_ = 0;
    int64_t block_ = 0;
    int64_t written_ = 0;
};

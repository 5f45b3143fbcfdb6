/*
 * Checks three operations that plan before they write: copying runs with gaps, gathering through
 * an index, and multiplying batches of matrices. A plan or request yields the result size, the
 * test allocates that much, and only then does the operation run. Requests that would leave a
 * vector must fail in planning, or give an empty result in the case of matrices.
 */
#include "algorithms/vectors/rearrange.h"

#include <gtest/gtest.h>

#include <random>

#include "algorithms/vectors/matrix_batch.h"
#include "typed.h"

namespace {

// The destination has exactly the planned size, so the sanitizer sees every step outside it.
std::pair<Error, Bytes> CopyRuns(const RunRequest& request) {
    const Bytes source = {1, 2, 3, 4, 5, 6};
    RunCopy copy;
    if (const Error error = copy.Plan(request, std::ssize(source)); Failed(error))
        return {error, {}};
    // The vector starts as zeros and the source contains none, so a 0 in the result marks a gap.
    Bytes destination(copy.DestinationBytes());
    copy.Run(destination, source);
    return {Error::None, destination};
}

TEST(RunCopy, CopiesRunsWithGaps) {
    // A negative gap can hold or reverse the movement: with runs of one byte, -1 reads the same
    // byte again and -2 steps back by one. No gap follows the last run.
    const std::pair<RunRequest, Bytes> cases[] = {
        {{2, 2, 1, 1}, {0, 0, 3, 4, 5, 6}},
        {{.length = 2, .destinationGap = 1}, {1, 2, 0, 3, 4, 0, 5, 6}},
        {{.limit = 2, .sourceGap = 1}, {1, 3}},
        {{.sourceUnit = 2, .sourceStart = 9, .sourceGap = -4}, {5, 6, 3, 4, 1, 2}},
        {{.limit = 3, .sourceGap = -1}, {1, 1, 1}},
        {{.destinationGap = -5}, {1, 2, 3, 4, 5, 6}},
        {{.destinationStart = 2, .destinationGap = -2, .sourceGap = 1}, {5, 3, 1}},
        {{.limit = -1}, {}}};
    for (const auto& [request, expected] : cases) {
        EXPECT_EQ(CopyRuns(request), std::pair(Error::None, expected));
    }
}

TEST(RunCopy, RefusesWhatLeavesEitherVector) {
    // A source gap of -1 without a limit would never use up the source, so it is refused, whereas
    // the same gap with a limit of 3 is accepted above. The last request is refused for its size.
    const std::pair<RunRequest, Error> cases[] = {
        {{.sourceStart = -1}, Error::NegativeParameter},
        {{.length = 7}, Error::BadParameters},
        {{.sourceGap = -1}, Error::BadParameters},
        {{.sourceStart = 5, .length = 2, .sourceGap = -4}, Error::BadParameters},
        {{.destinationGap = -2, .sourceGap = 1}, Error::BadParameters},
        {{.limit = INT32_MAX, .destinationGap = INT32_MAX, .sourceGap = -1},
         Error::CannotCreateVector}};
    for (const auto& [request, error] : cases) EXPECT_EQ(CopyRuns(request).first, error);

    std::mt19937 random(1);
    // Yields -6 to 7, enough to step over either end of the six bytes.
    const auto small = [&] { return static_cast<int32_t>(random() % 14) - 6; };
    for (int round = 0; round < 20000; ++round) {
        const Bytes copied =
            CopyRuns({2, 1 + round % 2, small(), small(), small(), small(), small(), small()})
                .second;
        // A zero at the end would mean that the planned size reaches beyond the last byte copied.
        // Refused requests return an empty vector and pass.
        ASSERT_TRUE(copied.empty() || copied.back() != 0);
    }
}

template <typename To, typename From>
std::vector<To> Permuted(const std::vector<From>& source, const Values& index,
                         const PermutationRequest& request = {}) {
    Permutation permutation;
    EXPECT_EQ(permutation.Plan(request, std::ssize(source), Typed(index)), Error::None);
    // The 7s show which places the permutation leaves unwritten.
    std::vector<To> result(std::max(permutation.PackedCount(), permutation.WrittenCount()), 7);
    permutation.Run(Typed(result), Typed(source), Typed(index));
    return result;
}

TEST(Permutation, GathersBlocksThroughTheIndex) {
    using Shorts = std::vector<int16_t>;
    const Shorts source = {10, 20, 30, 40};
    // Index 2.9 is cut to 2 and fetches 30; 5 and -1 lie outside the source, so their places keep
    // the 7.
    EXPECT_EQ(Permuted<double>(source, {2.9, 0, 5, -1}), (Values{30, 10, 7, 7}));
    // Two blocks, 4 apart in the result and 2 apart in the source, start at place 1: 20, 10 land
    // at 1 and 2, then 40, 30 at 5 and 6.
    EXPECT_EQ(Permuted<int16_t>(source, {1, 0}, {2, 4, 2, 1}), (Shorts{7, 20, 10, 7, 7, 40, 30}));
    EXPECT_EQ(Permuted<int16_t>(source, {1, 0}, {2, 1, 1, 0, 1}), (Shorts{30, 40}));
    // This number has no exact double, so equal types must not be converted through one.
    EXPECT_EQ(Permuted<int64_t>(std::vector{INT64_MAX - 1}, {0})[0], INT64_MAX - 1);

    const auto plan = [&](PermutationRequest request) {
        return Permutation().Plan(request, 4, Typed(source));
    };
    // Blocks would start at 0, 2 and 4, but the source has only four elements.
    EXPECT_EQ(plan({.repeats = 3, .sourceStep = 2}), Error::BadParameters);
    EXPECT_EQ(plan({.destinationStart = -1}), Error::BadParameters);
    EXPECT_EQ(plan({.repeats = INT32_MAX}), Error::CannotCreateVector);
}

TEST(MatrixBatch, ReusesAndContinuesTheSmallerOperand) {
    const Values left = {1, 2, 3, 4, 5, 6}, right = {1, 0, 0, 1, 1, 1};
    // In the first case the single 2 by 2 matrix 1, 2 / 3, 4 serves three vectors: 1, 0 gives 1,
    // 3, then 0, 1 gives 2, 4, and 1, 1 gives 3, 7. Two negative sizes have a positive product, so
    // the last case shows that signs count separately.
    const std::pair<BatchRequest, Values> cases[] = {
        {{2, 2, 1}, {1, 3, 2, 4, 3, 7}},
        {{2, 2, 1, 0, 0, 2}, {1, 3, 2, 4}},
        {{3, 2, 1, 2}, {4, 10, 5, 11, 6, 15}},  // The third column is added.
        {{2, 1, 1, 3, 2}, {1, 8}},              // The third row is added.
        {{3, 0, 3, 0, 1}, {1, 0, 0, 1, 2, 3}},
        {{3, 3, 1}, {}},
        {{0, 2, 1}, {}},
        {{-2, -2, 1}, {}}};
    for (const auto& [request, expected] : cases) {
        const MatrixBatch batch(request, Typed(left), Typed(right));
        Values result(batch.ResultCount());
        batch.Multiply(Typed(result));
        EXPECT_EQ(result, expected);
    }
}

}  // namespace

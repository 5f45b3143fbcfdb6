/*
 * Checks how ShareAmongWorkers cuts a range into chunks and starts, reuses and stops its threads.
 * Chunks that wait for one another prove that they run at the same time, and a fractal computed
 * both ways proves that sharing does not change results.
 */
#include "platform/native/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "algorithms/fractal/fractal.h"
#include "platform/win32.h"

namespace {

struct WorkerPool : testing::Test {
    // Runs after a failed test too, so the next one starts without threads.
    void TearDown() override { StopAllWorkers(); }
};

// Every chunk waits for all the others, so they can only finish on threads of their own.
std::map<size_t, size_t> ChunksRunAtOnce(size_t count) {
    std::mutex mutex;
    std::map<size_t, size_t> chunks;
    std::atomic<size_t> begun = 0;
    ShareAmongWorkers(count, [&](size_t first, size_t end) {
        for (begun += end - first; begun < count;) Sleep(1);
        const std::lock_guard lock(mutex);
        chunks[first] = end;
    });
    return chunks;
}

TEST_F(WorkerPool, StartsForAThousandItemsAndAgainAfterAStop) {
    // Below 1000 items the caller does everything in one chunk, and no thread is started.
    EXPECT_EQ(ChunksRunAtOnce(999).size(), 1u);
    EXPECT_EQ(WorkerCount(), 0u);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(ChunksRunAtOnce(1000).size(), 8u);
        // 1007 / 8 is 125, so the last chunk starts at 7 * 125 = 875 and also takes the 7 items
        // left over. The caller works on one chunk itself, which leaves 7 workers for 8 chunks.
        EXPECT_EQ(ChunksRunAtOnce(1007)[875], 1007u);
        EXPECT_EQ(WorkerCount(), 7u);
        StopAllWorkers();
        EXPECT_EQ(WorkerCount(), 0u);
    }
}

TEST_F(WorkerPool, LetsASecondCallerWorkAlone) {
    std::atomic<size_t> calls = 0;
    // The inner calls come while the pool is busy, so each runs as a single chunk: 8 outer chunks
    // make 8 calls, where splitting again would make 64.
    ShareAmongWorkers(
        1000, [&](size_t, size_t) { ShareAmongWorkers(1000, [&](size_t, size_t) { ++calls; }); });
    EXPECT_EQ(calls, 8u);
}

TEST_F(WorkerPool, DrawsTheSameFractalAsOneThread) {
    constexpr size_t kSide = 50;
    const auto drawInto = [](std::vector<double>& picture) {
        return [&picture](size_t first, size_t end) {
            for (size_t k = first; k < end; ++k) {
                // Maps the index to a point from -2 to below 1 across and from -1 to below 1 down:
                // k = 51 is column 1, row 1, or (-1.94, -0.96).
                const Complex point{3.0 * (k % kSide) / kSide - 2, 2.0 * (k / kSide) / kSide - 1};
                picture[k] = Fractal(point, {.power = {2.5}, .flags = FractalFlag::InnerAngle});
            }
        };
    };
    // The -1 makes elements that no chunk has written differ from the serial picture, which starts
    // with zeros.
    std::vector<double> serial(kSide * kSide), parallel(kSide * kSide, -1);
    drawInto(serial)(0, serial.size());
    ShareAmongWorkers(parallel.size(), drawInto(parallel));
    EXPECT_TRUE(parallel == serial);
}

}  // namespace
